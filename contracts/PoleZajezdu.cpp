/*
 * Builds, arranges and fills the read-only header used by the windows of one tour. The constructor
 * makes the boxes, Rozvrhni places them around the window's grid and buttons, and UkazZajezd
 * writes a tour's values into them, so the constructor must come first. The widgets are children
 * of the window or of its frames, and Qt deletes them with their parent; the members are plain
 * pointers to them. The address boxes are created and placed here but not filled.
 */
#include "PoleZajezdu.h"
#include "core/data/CteniPoli.h"
#include "mainwindow/Oznameni.h"
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A box of the header: it only shows, in grey, and takes no focus.
QLineEdit *box(QWidget *parent, const char *jmeno, Qt::Alignment zarovnani = Qt::AlignLeft)
{
    // The object name equals the member's name, so a box can be found by it. Read-only alone would
    // still let the box take focus, hence the separate focus policy.
    auto *t = new QLineEdit(parent);
    t->setObjectName(jmeno);
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setAlignment(zarovnani | Qt::AlignVCenter);
    QPalette p = t->palette();
    p.setColor(QPalette::Base, QColor(192, 192, 192));
    t->setPalette(p);
    return t;
}

} // namespace

void ZobrazVolna(QLineEdit *t, int Pocet)
{
    t->setText(QString::number(Pocet));
    QPalette p = t->palette();
    // The normal colour is set explicitly, because the box may still be red from the tour shown
    // before. It comes from the application's palette, as the box's own may hold the red. Zero
    // counts as not red.
    p.setColor(QPalette::Text, Pocet < 0 ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
    t->setPalette(p);
}

PoleZajezdu::PoleZajezdu(QWidget *Okno)
{
    // --- the tour ---
    fraZajezd = new QFrame(Okno);
    fraZajezd->setObjectName("fraZajezd");
    fraZajezd->setFrameShape(QFrame::StyledPanel);
    txtStat = box(fraZajezd, "txtStat");
    txtNazevStatu = box(fraZajezd, "txtNazevStatu");
    txtKod = box(fraZajezd, "txtKod");
    txtNazev = box(fraZajezd, "txtNazev");
    txtUbytovani = box(fraZajezd, "txtUbytovani");
    txtVlDoprava = box(fraZajezd, "txtVlDoprava");
    txtOd = box(fraZajezd, "txtOd");
    txtDo = box(fraZajezd, "txtDo");
    txtDny = box(fraZajezd, "txtDny", Qt::AlignRight);
    txtPojisteni = box(fraZajezd, "txtPojisteni");
    // Grid of seven columns; the labels made without a parent get fraZajezd as theirs when they
    // are added to its layout.
    auto *zl = new QGridLayout(fraZajezd);
    auto *nadpis = new QLabel("Zájezd", fraZajezd);
    QFont tucne = nadpis->font();
    tucne.setBold(true);
    nadpis->setFont(tucne);
    zl->addWidget(nadpis, 0, 0, 1, 2);
    zl->addWidget(new QLabel("Stát"), 1, 0);
    zl->addWidget(txtStat, 1, 1);
    zl->addWidget(txtNazevStatu, 1, 2, 1, 5);
    zl->addWidget(new QLabel("Kód"), 2, 0);
    zl->addWidget(txtKod, 2, 1);
    zl->addWidget(txtNazev, 2, 2, 1, 5);
    zl->addWidget(new QLabel("Ubytovaní"), 3, 0);
    zl->addWidget(txtUbytovani, 3, 1, 1, 4);
    zl->addWidget(new QLabel("Vl.doprava"), 3, 5);
    zl->addWidget(txtVlDoprava, 3, 6);
    zl->addWidget(new QLabel("Termín od"), 4, 0);
    zl->addWidget(txtOd, 4, 1);
    zl->addWidget(new QLabel("Do"), 4, 2);
    zl->addWidget(txtDo, 4, 3);
    zl->addWidget(new QLabel("Dny"), 4, 4);
    zl->addWidget(txtDny, 4, 5);
    zl->addWidget(new QLabel("Pojištění"), 5, 5);
    zl->addWidget(txtPojisteni, 5, 6);
    // Column 2 takes the spare width, which lets the long name boxes that span it grow with the
    // window.
    zl->setColumnStretch(2, 1);

    // --- the place figures of the whole tour and of the bus ---
    auto figury = [Okno](const char *jmeno, const QString &titulek, std::initializer_list<std::pair<QLineEdit **, const char *>> boxy) {
        // Builds one group of four figures. It receives the addresses of the member pointers,
        // since the members are not set yet and are assigned in the loop.
        auto *g = new QGroupBox(titulek, Okno);
        g->setObjectName(jmeno);
        auto *l = new QGridLayout(g);
        // The captions are matched to the boxes by position, so each list passed below must keep
        // this order and hold no more than four entries.
        const char *const popisky[] = {"Počet míst", "Obsazeno", "Rezervace", "Volné"};
        int i = 0;
        for (auto [cil, nazev] : boxy) {
            *cil = box(g, nazev, Qt::AlignRight);
            (*cil)->setMaximumWidth(tw(900));
            l->addWidget(new QLabel(popisky[i]), i, 0);
            l->addWidget(*cil, i, 1);
            ++i;
        }
        return g;
    };
    fraCelk = figury("fraCelk", "Celkem", {{&txtPocetMist, "txtPocetMist"}, {&txtObsazeno, "txtObsazeno"},
                                           {&txtRezervace, "txtRezervace"}, {&txtVolne, "txtVolne"}});
    fraAuto = figury("fraAuto", "Autobus", {{&txtPocetMistA, "txtPocetMistA"}, {&txtObsazenoA, "txtObsazenoA"},
                                            {&txtRezervaceA, "txtRezervaceA"}, {&txtVolneA, "txtVolneA"}});

    // --- the address of the current row's person ---
    fraAdr = new QFrame(Okno);
    fraAdr->setObjectName("fraAdr");
    txtUlice = box(fraAdr, "txtUlice");
    txtMesto = box(fraAdr, "txtMesto");
    txtPsc = box(fraAdr, "txtPsc");
    txtPsc->setMaximumWidth(tw(800));
    auto *al = new QHBoxLayout(fraAdr);
    al->setContentsMargins(0, 0, 0, 0);
    al->addWidget(new QLabel("Ulice"));
    al->addWidget(txtUlice, 2);
    al->addWidget(new QLabel("Město"));
    al->addWidget(txtMesto, 2);
    al->addWidget(new QLabel("PSČ"));
    al->addWidget(txtPsc);

    // These four belong to no frame; they are children of the window itself and get their place
    // between the button frames in Rozvrhni.
    txtCena = box(Okno, "txtCena", Qt::AlignRight);
    txtUbytOd = box(Okno, "txtUbytOd");
    txtUbytDo = box(Okno, "txtUbytDo");
    txtUbytDny = box(Okno, "txtUbytDny", Qt::AlignRight);
    for (QLineEdit *t : {txtCena, txtUbytOd, txtUbytDo, txtUbytDny})
        t->setMaximumWidth(tw(1100));
}

void PoleZajezdu::Rozvrhni(QWidget *Okno, QWidget *Mrizka, QFrame *LBtn, QFrame *RBtn)
{
    // Installs the layout on the window, so it is meant to be called once, on a window that has
    // none yet.
    auto *hlavni = new QVBoxLayout(Okno);
    auto *nahore = new QHBoxLayout;
    nahore->addWidget(fraZajezd, 1);
    nahore->addWidget(fraCelk);
    nahore->addWidget(fraAuto);
    hlavni->addLayout(nahore);
    // The grid is the only row with a stretch factor, so it takes the extra height.
    hlavni->addWidget(Mrizka, 1);
    auto *adresa = new QHBoxLayout;
    // The empty stretch of 1 against 2 for the frame pushes the address to the right, over about
    // two thirds of the width.
    adresa->addStretch(1);
    adresa->addWidget(fraAdr, 2);
    hlavni->addLayout(adresa);
    auto *dole = new QHBoxLayout;
    dole->addWidget(LBtn);
    dole->addSpacing(tw(300));
    for (QLineEdit *t : {txtCena, txtUbytOd, txtUbytDo, txtUbytDny})
        dole->addWidget(t);
    dole->addStretch(1);
    dole->addWidget(RBtn);
    hlavni->addLayout(dole);
}

// Overwrites every box except the three of the address, so nothing of the tour shown before
// remains in them.
void PoleZajezdu::UkazZajezd(const ZajezdRezervaci &z)
{
    txtStat->setText(z.stat);
    txtNazevStatu->setText(z.nazevStatu);
    txtKod->setText(z.ident);
    txtNazev->setText(z.nazev);
    txtUbytovani->setText(z.ubytovani);
    txtVlDoprava->setText(z.vlDoprava ? "Ano" : "Ne");
    txtPojisteni->setText(z.pojisteni ? "Ano" : "Ne");
    txtOd->setText(TextData(z.od));
    txtDo->setText(TextData(z.do_));
    txtDny->setText(QString::number(z.dny));
    txtUbytOd->setText(TextData(z.ubytOd));
    txtUbytDo->setText(TextData(z.ubytDo));
    // Both end days count: 1 July to 8 July is 7 days apart and shows 8. If either date is missing
    // the box is left empty.
    txtUbytDny->setText(z.ubytOd.isValid() && z.ubytDo.isValid() ? QString::number(z.ubytOd.daysTo(z.ubytDo) + 1)
                                                                  : QString());
    txtCena->setText(z.cena.toText());
    txtPocetMist->setText(QString::number(z.pocetMist));
    txtObsazeno->setText(QString::number(z.obsazeno));
    txtRezervace->setText(QString::number(z.rezervace));
    // The free places of the whole tour are shown as delivered in z, while those of the bus are
    // worked out below.
    ZobrazVolna(txtVolne, z.volne);
    // An unknown bus capacity shows as an empty box, not as 0.
    txtPocetMistA->setText(z.pocetMistA ? QString::number(*z.pocetMistA) : QString());
    txtObsazenoA->setText(QString::number(z.obsazenoA));
    txtRezervaceA->setText(QString::number(z.rezervaceA));
    // An unknown capacity counts as 0 here: 3 taken and 1 reserved then give -4, in red. With 50
    // places the same figures give 46.
    ZobrazVolna(txtVolneA, z.pocetMistA.value_or(0) - z.obsazenoA - z.rezervaceA);
}
