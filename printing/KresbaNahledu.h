#pragma once
#include "Obrazky.h"
#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <functional>

class QLabel;

// The picture of a frame (a label), drawn off the window's thread so that no picture holds the
// window: the frame shows Cekani and then the picture, when ready; a picture asked for before
// is never drawn, and one begun is given up with its decoder. Nakresli draws a thumbnail at the frame's size; Nacti reads
// the picture for a viewer's place, which gets it by Nacteno and shows it as it needs. The
// pictures are decoded two at a time on threads of their own, in the order asked, but the one
// the clerk asked for (a viewer's, a preview: Prednostne) goes before every thumbnail waiting,
// so it waits for one picture at most. A picture's time counts from when it was asked for: the
// pictures of a strip are all in, or given up, within one picture's time on the screen.
class KresbaNahledu : public QObject
{
    Q_OBJECT
public:
    enum Poradi { Postupne, Prednostne };

    explicit KresbaNahledu(QLabel *Ram, Poradi Poradi = Postupne);
    ~KresbaNahledu() override;

    void Nakresli(const QString &Soubor);
    // A picture that cannot be drawn after all gets the placeholder in the frame (Hotovo).
    void Nacti(const QString &Soubor, const Misto &Kde);
    // Empties the frame; nothing asked for comes any more.
    void Zrus();

    // What a frame shows while its picture is drawn.
    static QImage Cekani(const QSize &Velikost);
    // Waits until every picture asked for is drawn and in its frame (tests, benchmarks).
    static void Dokresli();

signals:
    // The picture is in the frame; Duvod says why it is a placeholder (empty when it is not).
    void Hotovo(const QString &Duvod);
    // The whole picture asked for by Nacti.
    void Nacteno(const Obrazek &Obraz);

private:
    struct Kresba
    {
        QImage obraz;       // for the frame
        QString duvod;      // why it is a placeholder
        Obrazek obrazek;    // Nacti's picture, when it is drawn
    };
    void kresli(std::function<Kresba(QSize)> Prace);
    void zastav();

    QLabel *m_ram;
    Poradi m_poradi;
    QFutureWatcher<Kresba> m_hlidac;
};
