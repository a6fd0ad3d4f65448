#pragma once
// A colour swatch: a sunken panel filled with one colour. A left click, or Space while it has
// the focus, asks for another colour.

#include <QColor>
#include <QFrame>

class TColourPanel : public QFrame {
    Q_OBJECT

public:
    explicit TColourPanel(QWidget *parent = nullptr);

    void SetColour(const QColor &Colour);
    QColor Colour() const { return m_colour; }

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;

private:
    QColor m_colour = Qt::white;
};
