#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The routines every field of the fixed-width export records is built from. They keep no state,
// read no process-wide setting, never fail, and count widths in UTF-16 code units. They run once
// per field of every record, so each makes at most one allocation and hands back its argument
// itself (shared, not copied) when nothing changes.

// The text cut or blank-padded on the right to exactly `largura` code units; empty for a width
// of 0 or less.
QString ESPACOS_DIREITA(int largura, const QString& texto);

// The text with "0" in front up to `largura` code units; a longer text is never cut.
QString ZEROS_ESQUERDA(const QString& texto, int largura);

// The text without full stops, commas, blanks and hyphens (a minus sign is lost: the export
// carries the sign in its own field), then as ZEROS_ESQUERDA.
QString NUMERO_ZEROS_ESQUERDA(const QString& texto, int largura);

// Day, month and four-digit year, "ddmmyyyy"; the time of day does not count. An invalid date
// stands for the zero date-time value, 30 December 1899.
QString DATA_DDMMAAAA(const QDate& data);
QString DATA_DDMMAAAA(const QDateTime& data);

// Free text made fit for a record: quotes, slashes, backslashes and carriage returns become
// blanks, hyphens and line feeds go, accents are folded, a-z upper-cased, and code units up to
// the blank are trimmed from both ends.
QString LIMPA_TEXTO(const QString& texto);

// The text without full stops and commas, trimmed as LIMPA_TEXTO trims.
QString TIRA_PONTUACAO(const QString& texto);

// Accented Latin letters of Latin-1 replaced by their plain letters; nothing else changes.
QString TIRA_ACENTOS(const QString& texto);

// The text without carriage returns and line feeds.
QString TIRA_QUEBRAS(const QString& texto);

// Only the digits 0-9 of the text, in their order.
QString APENAS_DIGITOS(const QString& texto);
