#pragma once
#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <utility>

// The thumbnail of one frame, drawn off the window's thread (Nahled), so that no picture holds
// the window: Nakresli asks for a file's at a size, and Hotovo brings the last one asked for on
// the window's thread; one asked for before and not begun yet is never drawn. The frame shows
// Cekani meanwhile. The thumbnails are drawn one after another on a thread of their own, so
// that a picture the window draws itself (the viewer, a print) waits for one conversion at most.
class KresbaNahledu : public QObject
{
    Q_OBJECT
public:
    explicit KresbaNahledu(QObject *parent);
    ~KresbaNahledu() override;

    void Nakresli(const QString &Soubor, const QSize &Velikost);
    // Nothing asked for comes any more: the frame is emptied.
    void Zrus();

    // What a frame shows while its picture is drawn.
    static QImage Cekani(const QSize &Velikost);
    // Waits until every thumbnail asked for is drawn and handed over (tests, benchmarks).
    static void Dokresli();

signals:
    // The picture as Nahled draws it, and why it is a placeholder (empty when it is the picture).
    void Hotovo(const QImage &Obraz, const QString &Duvod);

private:
    QFutureWatcher<std::pair<QImage, QString>> m_hlidac;
};
