// qmpack IN OUT: writes IN compressed as the window framework's qUncompress reads it back:
// Qt's German texts on the CD (translations/qtbase_de.qm.z), a third of the bytes for a
// start from the disc to read.
#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: qmpack EINGABE AUSGABE\n");
        return 2;
    }
    QFile in(QFile::decodeName(argv[1]));
    QSaveFile out(QFile::decodeName(argv[2]));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "qmpack: %s oder %s lässt sich nicht öffnen\n", argv[1], argv[2]);
        return 1;
    }
    out.write(qCompress(in.readAll(), 9));
    return out.commit() ? 0 : 1;
}
