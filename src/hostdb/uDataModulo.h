#pragma once

#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlConnection.h"

#include <QString>
#include <memory>

// The data module: the program's one lasting database connection and the datasets the suite's
// programs share.
class Tdm {
public:
    Tdm(); // loads the components with their settings; Conexao stays closed
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    platform::db::SqlConnection Conexao;
    platform::db::ClientDataSet qrCliente;    // "select * from cadcli"
    platform::db::ClientDataSet cdsBalancete; // command text replaced by the generator

    void DataModuleCreate();
    void ConexaoBeforeConnect();
    void cdsBalanceteReconcileError(const QString& mensagemErro);
};

// The single instance, set before its create event runs.
extern Tdm* dm;

// Creates the data module as the application's form creation does: sets dm, then runs the create
// event; an exception of the create event goes to the default error box and start-up goes on.
void CriarDataModulo();
void LiberarDataModulo();

// The unit's state, written by the create event.
extern QString EstadoCliente;
extern QString AnoExercicio;
extern QString SistemaTCE;
extern QString MascaraConta;
extern QString MascaraConta2;
extern int DigitosConta;
extern int NiveisConta;

bool E_AUDESP();
bool E_SIAFI();
bool E_SIGAP();
bool E_APLIC();
bool E_ECONTAS();
int CONTA_NIVEIS(const QString& mascara);
