/*
 * Passes the command line to TavroPCASP and exits with its result.
 */
#include "app/TavroPCASP.h"

int main(int argc, char** argv)
{
    return TavroPCASP(argc, argv);
}
