#pragma once
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPicture>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QPainter;
class QPrinter;
class QJsonObject;
class QTextDocument;
class TabulkaBunek;

// A report: a template of the folder "sestavy" (sestavy/<name>.html) filled from the database
// and laid out in pages. The template holds, in its JSON block "sestava", the paper, the typed
// parameters, the named queries with their :name placeholders, where the grid's selection goes
// and what is selected without one, the sort keys, how each column is written and which query
// holds the document's record; its body is HTML with Mustache tags, its <header> and <footer>
// are repeated on every page ({{strana}}, {{stran}}). A family of templates shares partials,
// files named after the partial ({{> fa_hlavicka}} reads fa_hlavicka.html). A long list is a
// <table class="seznam">, whose rows the report lays out itself (TabulkaBunek).
// docs/SESTAVY.md is the guide for writing a template.
//
// The template is read strictly: an unknown key, format or tag, a tag that would print markup
// unescaped and an unbalanced section are refused, so that a slip never prints blank.
//
// The report is laid out once, at a fixed resolution, and every target (preview, printer,
// PDF) draws the same pages. Every failure raises KelvorError with a Czech description.
class Sestava
{
public:
    // The kinds of parameter a template declares.
    enum Typ { Cislo, Text, Datum, Castka };

    // Loads the template; a missing or broken template raises KelvorError.
    explicit Sestava(const QString &Soubor);
    ~Sestava();
    Sestava(const Sestava &) = delete;
    Sestava &operator=(const Sestava &) = delete;

    // The template of that name: the data folder's own (an agency's) when there is one, else
    // the one shipped beside the program; when there is neither, the shipped one's path.
    static QString Cesta(const QString &Nazev);
    // The names of the parameters the template declares, as it writes them.
    QStringList Parametry() const;

    // A parameter for the queries and the body; an undeclared name or a value of another kind
    // is refused at once.
    void Parametr(const QString &Nazev, const QVariant &Hodnota);
    // The grid's condition, put in parentheses where the template says; empty: the template's
    // own. A condition that could leave its parentheses (unbalanced parentheses or quotes, a
    // comment) is refused at once.
    void Vyber(const QString &Where);
    // The sort key chosen (one of the template's keys, case ignored); it leads the ORDER BY.
    void Radit(const QString &Klic);
    bool MaKlic(const QString &Klic) const;

    // Runs the queries, fills the body and lays the pages out. A document whose record is
    // not found raises "Záznam pro tisk nebyl nalezen.".
    void Sestav();

    int PocetStran() const { return m_stran; }
    QPageLayout Papir() const { return m_papir; }
    // The HTML of the filled body (after Sestav).
    QString Html() const { return m_html; }

    // The pages for the preview, drawn in twips; Velikost: the page in twips.
    QList<QPicture> Nahled(QSize *Velikost) const;
    // One job: the report run Behu times, each run of Kopii copies of pages Od to Do (1-based,
    // clipped to the report). A printer that makes copies is told how many; for others (PDF)
    // the pages are drawn again. Returns the pages of one run: 0 when the range holds none
    // of the report's pages (then nothing is printed).
    int Tiskni(QPrinter &Tiskarna, int Behu = 1, int Kopii = 1, int Od = 1, int Do = 32767) const;

private:
    struct Dotaz
    {
        QString nazev;
        QString sql;
        QString pod;      // the query under whose every row this one runs
        QString poradi;   // the order when no sort key leads it
    };
    struct Sloupec
    {
        QString nazev;    // as the template writes it
        QString format;   // castka, tisice, cele, procento, datum, anone, text, html
        QString ano;
        QString ne;
    };
    // A tag of the body, header, footer or a partial: its sigil ('#', '^', '/', '>' or none).
    struct Znacka
    {
        QChar druh;
        QString nazev;
    };
    // A text with Mustache tags and the tags read from it.
    struct TextSablony
    {
        QString obsah;
        QList<Znacka> znacky;
    };

    [[noreturn]] void spatna(const QString &Proc, const QString &Cast = QString()) const;
    void nactiSablonu(const QString &text);
    void nactiPopis(const QJsonObject &o);
    TextSablony rozeber(const QString &Obsah, const QString &Cast) const;
    void nactiCasti(const TextSablony &t, QStringList &Cesta);
    void kontrolujZnacky(const QSet<QString> &Sloupce) const;
    QString sqlDotazu(const Dotaz &d, QStringList *Nazvy) const;
    QString hodnotaSloupce(const QString &Nazev, const QVariant &v) const;
    QString textParametru(const QString &Nazev) const;
    QString vyplnSablonu(const QString &Sablona, const QHash<QString, QString> &Navic) const;
    void kresliStranu(QPainter &p, int Strana, double Meritko) const;

    QString m_soubor;
    QString m_slozka;
    QPageLayout m_papir;
    QHash<QString, Typ> m_typy;           // by lower-case name
    QHash<QString, QString> m_jmenaParametru; // lower-case name -> declared name
    QHash<QString, QVariant> m_parametry; // by lower-case name
    QList<Dotaz> m_dotazy;
    QString m_vyberDotaz;
    QString m_vychoziVyber;
    QString m_hlavni;                     // the query of the document's record
    QHash<QString, QString> m_klice;      // lower-case sort key -> SQL expression
    QHash<QString, Sloupec> m_sloupce;    // lower-case column -> format
    QString m_styl;
    TextSablony m_telo;
    TextSablony m_hlavicka;
    TextSablony m_paticka;
    QHash<QString, TextSablony> m_casti;         // partials by name

    QString m_vyber;
    QString m_razeni;
    QString m_html;
    struct Data;
    std::unique_ptr<Data> m_d;
    std::unique_ptr<TabulkaBunek> m_seznamy;
    std::unique_ptr<QTextDocument> m_dokument;
    double m_vyskaHlavicky = 0;
    double m_vyskaPaticky = 0;
    int m_stran = 0;
};
