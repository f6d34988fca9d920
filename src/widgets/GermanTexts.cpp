#include "GermanTexts.h"

#include "CommandLine.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// A translator reads texts loaded from memory where they lie: this one keeps them.
class KeepingTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QByteArray texts;
};

} // namespace

bool LoadGermanTexts(QCoreApplication &app)
{
    auto *translator = new KeepingTranslator(&app);
    // On the CD the texts lie compressed (qtbase_de.qm.z, tools/qmpack): a third of the
    // bytes for a start from the disc to read.
    const QString folder = ProgramFileFolder() + u"/translations"_s;
    QFile packed(folder + u"/qtbase_de.qm.z"_s);
    if (packed.open(QIODevice::ReadOnly)) {
        translator->texts = qUncompress(packed.readAll());
        const QByteArray &texts = translator->texts;
        if (!texts.isEmpty() && translator->load(reinterpret_cast<const uchar *>(texts.constData()), int(texts.size()), folder))
            return QCoreApplication::installTranslator(translator);
    }
    for (const QString &plain : {folder, QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(u"qtbase_de"_s, plain))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}
