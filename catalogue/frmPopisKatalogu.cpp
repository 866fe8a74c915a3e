/*
 * Shows one long description in a modal window, to read or to edit. Zobraz loads the text by its
 * key, picks the mode and runs the window; UlozPopis writes the text back for both save buttons,
 * and OK closes the window only when that succeeded. m_popis holds the text as stored and as the
 * box showed it, and m_zmena says whether the box was touched since; printing waits until it is
 * clear.
 */
#include "frmPopisKatalogu.h"
#include "gridcontrol/Tlacitko.h"
#include "core/data/Database.h"
#include "mainwindow/Tisk.h"
#include "core/Hlasky.h"
#include "catalogue/data/ObrazkyKatalogu.h"
#include "helpers/Prompt.h"
#include "mainwindow/SaveBox.h"
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmPopisKatalogu::frmPopisKatalogu(QWidget *parent)
    : Dialog(parent)
{
    setObjectName("frmPopisKatalogu");
    setWindowTitle("Detailní popis zájezdu");
    setModal(true);
    txt = new QPlainTextEdit(this);
    txt->setObjectName("txt");
    txt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdTisk = Tlacitko(this, "cmdTisk", "&Tisk", QString());
    cmdSave = Tlacitko(this, "cmdSave", "&Uložit", "Uložení změn");
    cmdOK = Tlacitko(this, "cmdOK", "&OK", "Uložení změn a ukončení formuláře");
    cmdKonec = Tlacitko(this, "cmdKonec", "&Konec", "Konec bez zápisu");
    // Printing goes through the report front end, which may not be part of the program.
    cmdTisk->setEnabled(Tisk::LzeSestavu());

    auto *tlacitka = new QHBoxLayout;
    tlacitka->addWidget(cmdTisk);
    tlacitka->addStretch();
    tlacitka->addWidget(cmdSave);
    tlacitka->addWidget(cmdOK);
    tlacitka->addWidget(cmdKonec);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(txt, 1);
    lay->addLayout(tlacitka);
    resize(640, 480);

    connect(txt, &QPlainTextEdit::textChanged, this, [this] { m_zmena = true; });
    connect(cmdSave, &QPushButton::clicked, this, [this] { UlozPopis(false); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (UlozPopis(true))
            accept();
    });
    connect(cmdKonec, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdTisk, &QPushButton::clicked, this, &frmPopisKatalogu::cmdTisk_Click);
}

void frmPopisKatalogu::Zobraz(int Inter, bool Aktual)
{
    m_inter = Inter;
    m_jenProhlizeni = !Aktual;
    cmdSave->setVisible(Aktual);
    cmdOK->setVisible(Aktual);
    try {
        const QString popis = NactiPopis(db(), Inter);
        txt->setPlainText(popis);
        // The box may give back other text than it was given: a stored "a\r\nb" comes back as
        // "a\nb". Both forms are kept, so that an edit is compared with what the box showed.
        m_popis = {popis, txt->toPlainText()};
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        return;
    }
    txt->setReadOnly(!Aktual);
    // setPlainText above has fired textChanged and set m_zmena, so it is cleared only after the
    // load.
    m_zmena = false;
    txt->setFocus();
    exec();
}

bool frmPopisKatalogu::UlozPopis(bool Tichy)
{
    const QString ted = txt->toPlainText();
    // A letter typed and deleted again sets m_zmena but leaves the text equal, so nothing is
    // written.
    if (m_zmena && m_popis.Zmeneno(ted)) {
        try {
            const QString popis = m_popis.Text(ted);
            ZapisPopis(db(), m_inter, popis);
            m_popis = {popis, ted};
        } catch (const KelvorError &e) {
            ChybaUkladani(e.Description, windowTitle());
            return false;
        }
    }
    if (!Tichy)
        SaveBox::Zobraz();
    m_zmena = false;
    return true;
}

void frmPopisKatalogu::cmdTisk_Click()
{
    // The report is given the key, not the text in the box, so unsaved text would be missing from
    // it.
    if (m_zmena) {
        Prompt::MsgBox("Údaje byly změněny. Uložte změny a tisk opakujte.", Prompt::OkOnly, Prompt::Information,
                       windowTitle());
        return;
    }
    Tisk::Sestava("popis", {{"pInter", m_inter}}, windowTitle());
}
