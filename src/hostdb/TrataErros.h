#pragma once

#include <QString>

// The suite's shared routines: its settings file, its paths, the connection test and the
// explanation of database errors.

// The value of an environment variable; the empty text when it is absent or empty.
QString LE_VARIAVEL_AMBIENTE(const QString& nome);

// The folder, ending with its separator, that holds the suite's settings file for this user: the
// executable's folder or, in terminal-services mode, the per-user copy (made when missing).
QString PASTA_CONFIGURACAO(const QString& nomeArquivo, bool forcar = false);

// The path the suite's settings give for a selector ("B", "D", ...), creating folders on the way.
QString RETORNA_CAMINHO(const QString& selecao);

// True when a fresh connection to the database file opens in the folder of the selector whose
// first "D" is made "B".
bool TESTA_CONEXAO(const QString& nomeArquivo, const QString& selecao);

// Explains a database error message in Portuguese message boxes; always true.
bool TRATA_ERRO_BANCO(const QString& mensagem);
