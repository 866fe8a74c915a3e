#pragma once
#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <utility>

class QLabel;

// The thumbnail of a frame (a label that scales its picture), drawn off the window's thread
// (Nahled) so that no picture holds the window: Nakresli shows Cekani in the frame and then the
// file's picture at the frame's size, when ready; a picture asked for before and not begun yet
// is never drawn. The thumbnails are drawn one after another on a thread of their own, so that
// a picture the window draws itself (the viewer, a print) waits for one conversion at most.
class KresbaNahledu : public QObject
{
    Q_OBJECT
public:
    explicit KresbaNahledu(QLabel *Ram);
    ~KresbaNahledu() override;

    void Nakresli(const QString &Soubor);
    // Empties the frame; nothing asked for comes any more.
    void Zrus();

    // What a frame shows while its picture is drawn.
    static QImage Cekani(const QSize &Velikost);
    // Waits until every thumbnail asked for is drawn and in its frame (tests, benchmarks).
    static void Dokresli();

signals:
    // The picture is in the frame; Duvod says why it is a placeholder (empty when it is not).
    void Hotovo(const QString &Duvod);

private:
    void zastav();

    QLabel *m_ram;
    QFutureWatcher<std::pair<QImage, QString>> m_hlidac;
};
