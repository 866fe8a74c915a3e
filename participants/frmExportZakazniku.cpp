/*
 * Builds the text of a tour's travellers from the database, then shows it in a modal window with a
 * plain text box. The text is made in one step before the window opens, so an error gives a
 * message and no empty window.
 */
#include "frmExportZakazniku.h"
#include "helpers/Chyby.h"
#include "helpers/Prompt.h"
#include "mainwindow/Oznameni.h"
#include <QFontDatabase>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace {

// The box gives what the clerk copies or drags out of it with the list's own line ends, CR LF;
// a text box would give LF.
class TextSeznamu : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Qt calls this for both copying and dragging, and the caller takes over the new object. "A",
    // line end, "B" leaves as "A", CR LF, "B".
    QMimeData *createMimeDataFromSelection() const override
    {
        auto *m = new QMimeData;
        m->setText(textCursor().selection().toPlainText().replace(u'\n', QLatin1String("\r\n")));
        return m;
    }
};

} // namespace

frmExportZakazniku::frmExportZakazniku(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmExportZakazniku");
    setWindowTitle("Seznam zákazníků");
    txt = new TextSeznamu(this);
    txt->setObjectName("txt");
    txt->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Wrapped lines would break the columns, which line up only in a fixed-width font.
    txt->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(txt);
    resize(tw(9000), tw(6000));
}

void frmExportZakazniku::Zobraz(int Zajezd, const HlavickaZajezdu &Hlavicka)
{
    try {
        Database &d = db();
        txt->setPlainText(TextSeznamuUcastniku(NazevCestovniKancelare(d), Hlavicka, NactiCestujiciSeznamu(d, Zajezd)));
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
        return;
    }
    exec();
}
