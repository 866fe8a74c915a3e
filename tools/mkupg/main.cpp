// Writes a new data file with the whole schema and the rows an installation starts with.
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkupg <output file>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString tmp = out + ".new";
    try {
        QFile::remove(tmp);
        {
            std::unique_ptr<Database> d = Database::openSqlite(tmp);
            VytvorTabulky(*d);
            VlozVychoziData(*d);
        }
        // The old file goes only once the new one is complete.
        QFile::remove(out);
        if (!QFile::rename(tmp, out)) {
            std::fprintf(stderr, "mkupg: cannot write %s\n", qPrintable(out));
            return 1;
        }
    } catch (const KelvorError &e) {
        QFile::remove(tmp);
        std::fprintf(stderr, "mkupg: %s\n", qPrintable(e.Description));
        return 1;
    }
    return 0;
}
