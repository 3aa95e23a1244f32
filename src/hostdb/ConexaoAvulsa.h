#pragma once

namespace platform::db {
class SqlConnection;
}

// The names and parameters that the suite's throw-away connections (the connection test and the
// locked-database check) set on a connection of their own. Unlike the data module's lasting
// connection they name no character set and no lock wait; the libraries and the database are
// left to the caller.
void configurarConexaoAvulsa(platform::db::SqlConnection& conexao);
