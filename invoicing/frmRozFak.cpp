/*
 * Asks for a period from month to month and prints one of five analyses for it. setFunkce has to
 * come before the print, as it stores which analysis is meant; cmdTisk_Click turns that number
 * into a report template and its parameters.
 */
#include "frmRozFak.h"
#include "gridcontrol/Tlacitko.h"
#include "helpers/Clock.h"
#include "mainwindow/Oznameni.h"
#include "mainwindow/Tisk.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using Fakturace::Rozbor;

namespace {

// The two leading digits are data: MesicText cuts them off as the month. The order matters as
// well, since Mesic selects by month less one, so June is index 5 and gives "06".
const char *const Mesice[] = {"01 - Leden", "02 - Únor", "03 - Březen", "04 - Duben", "05 - Květen", "06 - Červen",
                              "07 - Červenec", "08 - Srpen", "09 - Září", "10 - Říjen", "11 - Listopad",
                              "12 - Prosinec"};

QComboBox *Mesic(QWidget *Rodic, const char *Jmeno)
{
    auto *c = new QComboBox(Rodic);
    c->setObjectName(Jmeno);
    for (const char *m : Mesice)
        c->addItem(QString::fromUtf8(m));
    c->setCurrentIndex(Clock::today().month() - 1);
    return c;
}

// A year typed as a number: what goes into the analysis is a year, never a text.
QSpinBox *Rok(QWidget *Rodic, const char *Jmeno)
{
    auto *s = new QSpinBox(Rodic);
    s->setObjectName(Jmeno);
    // Keeps the year at four digits, on which the joined year and month in cmdTisk_Click relies.
    s->setRange(1900, 2099);
    s->setValue(Clock::today().year());
    return s;
}

// The month of a picker: the first two characters of its text.
QString MesicText(const QComboBox *c)
{
    return c->currentText().left(2);
}

} // namespace

frmRozFak::frmRozFak(QWidget *parent)
    : Dialog(parent)
{
    setObjectName("frmRozFak");
    setWindowTitle("Rozbory fakturace");
    setModal(true);
    fraObdobi = new QGroupBox("Období", this);
    fraObdobi->setObjectName("fraObdobi");
    comOd = Mesic(fraObdobi, "comOd");
    comDo = Mesic(fraObdobi, "comDo");
    txtOd = Rok(fraObdobi, "txtOd");
    txtDo = Rok(fraObdobi, "txtDo");
    auto *g = new QGridLayout(fraObdobi);
    g->addWidget(new QLabel("Od:"), 0, 0);
    g->addWidget(comOd, 0, 1);
    g->addWidget(txtOd, 0, 2);
    g->addWidget(new QLabel("Do:"), 1, 0);
    g->addWidget(comDo, 1, 1);
    g->addWidget(txtDo, 1, 2);

    cmdTisk = Tlacitko(this, "cmdTisk", "&Tisk");
    cmdKonec = Tlacitko(this, "cmdKonec", "&Konec");
    auto *tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(cmdTisk);
    tlacitka->addWidget(cmdKonec);
    auto *hlavni = new QVBoxLayout(this);
    hlavni->addWidget(fraObdobi);
    hlavni->addLayout(tlacitka);
    resize(tw(4800), tw(2400));

    connect(cmdTisk, &QPushButton::clicked, this, &frmRozFak::cmdTisk_Click);
    connect(cmdKonec, &QPushButton::clicked, this, &frmRozFak::reject);
}

// A number outside Rozbor leaves the title as it was, and cmdTisk_Click then prints nothing.
void frmRozFak::setFunkce(int Funkce)
{
    m_funkce = Funkce;
    switch (Rozbor(Funkce)) {
    case Rozbor::Faktury: setWindowTitle("Rozbor fakturace"); break;
    case Rozbor::SmlouvyPodrobne:
    case Rozbor::SmlouvySouhrnne: setWindowTitle("Rozbor cestovních smluv dle CK"); break;
    case Rozbor::NezpracovanePodrobne:
    case Rozbor::NezpracovaneSouhrnne: setWindowTitle("Rozbor nezpracovaných cestovních smluv dle CK"); break;
    }
}

void frmRozFak::cmdTisk_Click()
{
    // Kept as text for the heading, which shows the leading zero, and turned into numbers for the
    // parameters.
    const QString odM = MesicText(comOd), doM = MesicText(comDo);
    const int odR = txtOd->value(), doR = txtDo->value();
    QString sablona;
    bool nezpracovane = false;
    switch (Rozbor(m_funkce)) {
    case Rozbor::Faktury:
        // Year and month joined into one number compare in order of time: December 2023 gives
        // 202312 and January 2024 gives 202401.
        Tisk::Sestava("rozborfa", {{"pOd", odR * 100 + odM.toInt()}, {"pDo", doR * 100 + doM.toInt()}});
        return;
    case Rozbor::SmlouvyPodrobne: sablona = "rozborsd"; break;
    case Rozbor::SmlouvySouhrnne: sablona = "rozborss"; break;
    // The unprocessed contracts share the templates of the other two analyses; only pZprac, 1 here
    // and 0 there, tells the report which are wanted.
    case Rozbor::NezpracovanePodrobne: sablona = "rozborsd"; nezpracovane = true; break;
    case Rozbor::NezpracovaneSouhrnne: sablona = "rozborss"; nezpracovane = true; break;
    default: return;
    }
    // The values fill the places in order, so 03, 2024, 05 and 2024 give "Za období 03/2024 -
    // 05/2024".
    Tisk::Sestava(sablona, {{"pObdobi", QString("Za období %1/%2 - %3/%4").arg(odM).arg(odR).arg(doM).arg(doR)},
                            {"pOdM", odM.toInt()},
                            {"pOdR", odR},
                            {"pDoM", doM.toInt()},
                            {"pDoR", doR},
                            {"pInter", m_inter},
                            {"pZprac", nezpracovane ? 1 : 0}});
}
