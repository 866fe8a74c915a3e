// The program's application object: an error raised while a clerk types is told, and the
// program and the open form go on.
#include <QtTest>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <stdexcept>
#include "ScriptedPrompt.h"
#include "core/Start.h"
#include "helpers/KelvorError.h"

namespace {

// A field whose handler of the key "!" raises the given error, as an amount out of range does.
class ChybnePole : public QLineEdit
{
public:
    std::function<void()> chyba;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->text() == "!")
            chyba();
        QLineEdit::keyPressEvent(e);
    }
};

} // namespace

class TestAplikace : public QObject
{
    Q_OBJECT

private slots:
    void chybaPriPsani_data()
    {
        QTest::addColumn<bool>("kelvor");
        QTest::addColumn<QString>("zprava");
        QTest::newRow("KelvorError") << true << "Při zpracování akce došlo k chybě.\nČástka je mimo povolený rozsah.";
        QTest::newRow("std::exception") << false << "Při zpracování akce došlo k chybě.\nvector::at";
    }
    void chybaPriPsani()
    {
        QFETCH(bool, kelvor);
        QFETCH(QString, zprava);
        QVERIFY(dynamic_cast<Start::Aplikace *>(qApp));
        QDialog f;
        f.setWindowTitle("Smlouva");
        auto *pole = new ChybnePole;
        pole->chyba = [kelvor] {
            if (kelvor)
                throw KelvorError(6, "Currency", "Částka je mimo povolený rozsah.");
            throw std::out_of_range("vector::at");
        };
        (new QVBoxLayout(&f))->addWidget(pole);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        QTest::keyClicks(pole, "12");
        QTest::keyClick(pole, '!');
        QTest::keyClicks(pole, "3");
        QCOMPARE(p.texts(), QStringList{zprava});
        QCOMPARE(p.shown.value(0).title, "Smlouva");
        QCOMPARE(p.shown.value(0).icon, Prompt::Critical);
        QVERIFY(f.isVisible());
        QCOMPARE(pole->text(), "123");
    }
};

int main(int argc, char **argv)
{
    Start::Aplikace app(argc, argv);
    TestAplikace t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_aplikace.moc"
