// A short agency's day: two stations for twenty seconds with every kind of work, a station killed
// and started again, the feeder staging web orders; no action may fail and every invariant of the
// data must hold afterwards (bench/bench_den.cpp, on the engine of this run).
#include <QProcess>
#include <QtTest>
#include "TestDatabaze.h"

class tst_den : public QObject
{
    Q_OBJECT
private slots:
    void kratkyDen()
    {
        // Without a test server the run on PostgreSQL is skipped here, as every such test is.
        TestDatabaze server;
        QProcess den;
        den.setProcessChannelMode(QProcess::MergedChannels);
        den.start(QDir(buildBinDir()).filePath("bench_den"), {"2", "20", "kill"});
        QVERIFY(den.waitForFinished(200000));
        const QString vystup = QString::fromUtf8(den.readAll());
        qInfo().noquote() << vystup;
        QCOMPARE(den.exitStatus(), QProcess::NormalExit);
        QVERIFY(vystup.contains("every invariant holds"));
        // Kills come at random moments, five to fifteen seconds apart: at least one in the run.
        const QRegularExpressionMatch zabito = QRegularExpression("stations killed (\\d+), died unasked 0;").match(vystup);
        QVERIFY(zabito.hasMatch());
        QVERIFY(zabito.captured(1).toInt() >= 1);
        QCOMPARE(den.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_den)
#include "tst_den.moc"
