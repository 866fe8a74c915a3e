/*
 * Keeps a numbered picture list and one description text for each owner key, and turns stored
 * picture names into file paths. Adding and deleting renumber the rows in the same transaction as
 * the change, so the positions close up or open before others can see them. The functions that
 * write open a Transakce and commit last, so an exception on the way leaves the rows as they were.
 */
#include "ObrazkyKatalogu.h"
#include "core/data/Cesty.h"
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "helpers/SqlText.h"
#include "core/data/Session.h"
#include <QDir>
#include <QSqlQuery>

QString SouborObrazku(const QString &PictureName)
{
    // An empty name is refused too: joined to the folder it would give the path of "img" itself.
    if (PictureName.isEmpty() || PictureName.contains('/') || PictureName.contains('\\') ||
        PictureName.contains(".."))
        return {};
    return QDir(App::cesta("img")).filePath(PictureName);
}

QString SouborPopisu()
{
    return SouborProgramu("Popis.gif");
}

int PocetObrazku(Database &d, int Inter)
{
    return d.Scalar("select count(*) from K_Images where inter=?", {Inter}).toInt();
}

QList<ObrazekVlastnika> NactiObrazky(Database &d, int Inter, int Od, int Do)
{
    QList<ObrazekVlastnika> o;
    QSqlQuery q = d.OpenRecordset("select poradi, picturename from K_Images where inter=? and poradi>=? and "
                                  "poradi<=?" + SeradPodle({"poradi", "picturename"}),
                                  {Inter, Od, Do});
    while (q.next())
        o.append({q.value(0).toInt(), q.value(1).toString()});
    return o;
}

// The copy of the positions follows the positions after every renumbering.
static void srovnejPoradiX(Database &d, int Inter)
{
    d.Execute("update K_Images set poradix=poradi where inter=?", {Inter});
}

void PridejObrazek(Database &d, int Inter, int Po, const QString &PictureName)
{
    Transakce t(d);
    // Counted inside the transaction and before any row moves: with 255 rows Po + 1 could reach
    // 256, beyond the range of a position.
    if (PocetObrazku(d, Inter) >= MaxObrazku)
        throw KelvorError(Chyba::Neplatne, "PridejObrazek", TextMaxObrazku);
    // The rows are chosen by poradix, which this statement leaves alone, so moving poradi cannot
    // change which rows match. With positions 1, 2, 3 and Po = 1, rows 2 and 3 become 3 and 4 and
    // the new picture takes 2.
    d.Execute("update K_Images set poradi=poradi+1 where poradix>? and inter=?", {Po, Inter});
    srovnejPoradiX(d, Inter);
    d.Execute("insert into K_Images (inter, poradi, poradix, picturename, popis) values (?, ?, ?, ?, '')",
              {Inter, Po + 1, Po + 1, PictureName});
    t.commit();
}

void ZmenObrazek(Database &d, int Inter, int Poradi, const QString &PictureName)
{
    Transakce t(d);
    d.Execute("update K_Images set picturename=? where poradi=? and inter=?", {PictureName, Poradi, Inter});
    t.commit();
}

void SmazObrazek(Database &d, int Inter, int Poradi)
{
    Transakce t(d);
    d.Execute("delete from K_Images where poradi=? and inter=?", {Poradi, Inter});
    // After the delete poradix still holds the old numbers: deleting 2 of 1, 2, 3, 4 turns 3 and 4
    // into 2 and 3. The copy is brought level only afterwards.
    d.Execute("update K_Images set poradi=poradi-1 where poradix>? and inter=?", {Poradi, Inter});
    srovnejPoradiX(d, Inter);
    t.commit();
}

QString NactiPopis(Database &d, int Inter)
{
    return d.Scalar("select popis from K_PopisKatalogu where inter=?", {Inter}).toString();
}

void ZapisPopis(Database &d, int Inter, const QString &Popis)
{
    Transakce t(d);
    // A bound null text would be NULL: an empty description is stored as an empty text.
    const QVariant text = Popis.isNull() ? QVariant(QString("")) : QVariant(Popis);
    d.Execute("update K_PopisKatalogu set popis=? where inter=?", {text, Inter});
    // No row touched means the owner has no description row yet, so one is inserted.
    if (d.RecordsAffected() == 0)
        d.Execute("insert into K_PopisKatalogu (inter, popis) values (?, ?)", {Inter, text});
    t.commit();
}
