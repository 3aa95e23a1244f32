#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The run's error report: its lines in the order written. The memo that holds them is never shown,
// so they stay plain lines; a text document would lay the growing text out again at every line,
// which makes a report of tens of thousands of problems cost more than the run itself.
class TextoRelatorio {
public:
    void clear() { linhas_.clear(); }
    void adicionarLinha(const QString& linha) { linhas_.append(linha); }
    const QStringList& linhas() const { return linhas_; }
    bool isEmpty() const { return linhas_.isEmpty(); }
    // The whole text as a memo gives it: the lines joined by line feeds, none after the last.
    QString toPlainText() const { return linhas_.join(QLatin1Char('\n')); }

private:
    QStringList linhas_;
};

} // namespace app
