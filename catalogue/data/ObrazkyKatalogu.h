#pragma once
#include <QList>
#include <QString>

class Database;

// The pictures of a tour or a state (K_Images: one row per picture, Poradi 1 to N without
// gaps, PoradiX its copy) and its long description (K_PopisKatalogu). A tour and a state
// share one key space, so the owner is its key alone. The files lie in the folder "img" of
// the data folder; position 0 is the description picture Popis.gif, shipped beside the program.

// Positions are bytes: an owner holds at most this many pictures.
inline constexpr int MaxObrazku = 255;
inline constexpr const char *TextMaxObrazku = "K jednomu záznamu lze přiřadit nejvýše 255 obrázků.";

struct ObrazekVlastnika
{
    int Poradi = 0;
    QString PictureName;
};

// The file of a stored picture name in "img", or "" when the name is not a plain file name
// (a path separator or "..") and so must not be opened.
QString SouborObrazku(const QString &PictureName);
// The description picture: the data folder's own, else the one shipped beside the program.
QString SouborPopisu();

int PocetObrazku(Database &d, int Inter);
// The owner's pictures from position Od to Do, in their order.
QList<ObrazekVlastnika> NactiObrazky(Database &d, int Inter, int Od, int Do);

// Each change runs in one transaction and raises KelvorError with nothing changed when it fails.
// A picture after position Po (0: the first); the pictures after it move one position on.
// The 256th picture is refused with TextMaxObrazku.
void PridejObrazek(Database &d, int Inter, int Po, const QString &PictureName);
// Another file for the picture at a position.
void ZmenObrazek(Database &d, int Inter, int Poradi, const QString &PictureName);
// Removes the picture at a position; the pictures after it move one position back.
void SmazObrazek(Database &d, int Inter, int Poradi);

// The description, "" when the owner has none.
QString NactiPopis(Database &d, int Inter);
// Updates the description, or inserts it when the owner has none yet.
void ZapisPopis(Database &d, int Inter, const QString &Popis);
