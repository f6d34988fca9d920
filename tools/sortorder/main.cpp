// sortorder FILE INDEX...: the order in which the program's table engine shows the lines of
// FILE (UTF-8, one record per line: group, TAB, title), once for every INDEX (field names
// as the grids and windows give them, e.g. "TITEL" or "GRUPPE; TITEL"): one line per index
// with the line numbers of FILE in the view's order. The Linux and the Windows program are
// built on the same engine; this prints what each makes of the same texts.
// sortorder FILE --keys: the sort key of every text of FILE, in hexadecimal, one line each,
// for comparing builds of the engine on other collation libraries byte for byte.
#include "Collation.h"
#include "TClientDataSet.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // the tables' own rules
    QTextStream out(stdout), err(stderr);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        err << u"Aufruf: sortorder DATEI INDEX..."_s << Qt::endl;
        return 2;
    }
    QFile file(arguments.at(1));
    if (!file.open(QIODevice::ReadOnly)) {
        err << u"sortorder: %1 lässt sich nicht lesen"_s.arg(arguments.at(1)) << Qt::endl;
        return 2;
    }
    if (arguments.at(2) == u"--keys"_s) {
        std::string keys;
        std::u16string room;
        for (const QByteArray &line : file.readAll().split('\n')) {
            for (const QByteArray &text : line.split('\t')) {
                keys.clear();
                TextCollator().appendSortKey(QUtf8StringView(text), keys, room);
                out << QByteArray::fromStdString(keys).toHex() << u' ';
            }
            out << Qt::endl;
        }
        return 0;
    }
    TClientDataSet table;
    table.SetFieldDefs({{u"ZEILE"_s, FieldType::Integer}, {u"GRUPPE"_s}, {u"TITEL"_s}});
    table.CreateDataSet();
    QByteArray text = file.readAll();
    if (text.endsWith('\n'))
        text.chop(1);
    int line = 0;
    for (const QByteArray &bytes : text.split('\n')) {
        ++line;
        const QStringList values = QString::fromUtf8(bytes).split(u'\t');
        table.Append();
        table.SetFieldText(0, QString::number(line));
        table.SetFieldText(1, values.value(0));
        table.SetFieldText(2, values.value(1));
        table.Post();
    }
    for (const QString &index : arguments.mid(2)) {
        table.SetIndexFieldNames(index);
        QStringList order;
        for (int row = 0; row < table.RecordCount(); ++row)
            order << table.ValueAtRow(row, 0).toText();
        out << index << u": "_s << order.join(u' ') << Qt::endl;
    }
    return 0;
}
