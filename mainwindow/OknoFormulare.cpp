#include "OknoFormulare.h"
#include "ProstaMrizka.h"
#include "core/Stanice.h"
#include "core/data/Database.h"
#include "helpers/KelvorError.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QMdiArea>

namespace OknoPomoc {

bool Nacti(QWidget &Okno, const std::function<bool()> &Nacti)
{
    try {
        return Nacti();
    } catch (const KelvorError &chyba) {
        Prompt::MsgBox(chyba.Description, Prompt::OkOnly, Prompt::Critical, Okno.windowTitle());
        return false;
    }
}

void ZavriNenactene(QWidget &Okno)
{
    // Closing while it is being shown would leave a dialog's exec() waiting: it goes right after.
    QMetaObject::invokeMethod(
        &Okno,
        [w = &Okno] {
            if (auto *d = qobject_cast<QDialog *>(w))
                d->done(QDialog::Rejected);
            else
                ZavriOkno(w);
        },
        Qt::QueuedConnection);
}

QMdiSubWindow *Otevrel(QMdiSubWindow *Ram)
{
    const QList<QMdiSubWindow *> poradi = Ram->mdiArea()->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto i = poradi.crbegin(); i != poradi.crend(); ++i)
        if (*i != Ram)
            return *i;
    return nullptr;
}

void VratPopredi(QMdiSubWindow *Ram, QMdiSubWindow *Otevrel)
{
    QMdiArea *plocha = Ram->mdiArea();
    if (!Otevrel || !plocha || plocha->activeSubWindow() != Ram)
        return;
    // The frame puts the next of its windows in front as this one goes; the opener comes after.
    QMetaObject::invokeMethod(
        Otevrel,
        [Otevrel, plocha = QPointer<QMdiArea>(plocha)] {
            if (plocha && Otevrel->mdiArea() == plocha && Otevrel->isVisible())
                plocha->setActiveSubWindow(Otevrel);
        },
        Qt::QueuedConnection);
}

bool SpojeniZtraceno()
{
    return dbOtevrena() && db().Ztraceno();
}

void Uvolni(const std::function<void()> &Uvolni)
{
    const bool ztracenoPredtim = SpojeniZtraceno();
    try {
        Uvolni();
    } catch (const KelvorError &) {
        // The lock row goes with the station's sign-out at the latest. A lost connection that
        // this step found is told here: the watch that would have told it has stopped.
        if (!ztracenoPredtim && SpojeniZtraceno())
            OznamZtratuSpojeni();
    }
}

QFrame *RamTlacitek(QWidget *Rodic, const char *Jmeno)
{
    auto *ram = new QFrame(Rodic);
    ram->setObjectName(Jmeno);
    (new QHBoxLayout(ram))->setContentsMargins(0, 0, 0, 0);
    return ram;
}

} // namespace OknoPomoc
