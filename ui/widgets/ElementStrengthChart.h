// A painted picture of a birth chart's five element strengths: one bar per element in its colour, the day master,
// the favourable and unfavourable elements marked.
#pragma once

#include "analysis/FavourableElements.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

namespace velmora::ui {

// The colour of an element's bar, as the report writes its line.
QColor ElementQColor(analysis::Element element);

class ElementStrengthChart final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElementStrengthChart)

public:
    explicit ElementStrengthChart(QWidget* parent = nullptr);

    // Shows the strengths and lists of elements (木 火 土 金 水 from the top), replacing what was shown; the lists
    // are marked 用户指定 when the user named them.
    void setElements(const analysis::FavourableElements& elements);
    // Shows no chart, only a line saying that there is none yet.
    void clear();
    bool hasElements() const noexcept { return m_elements.has_value(); }

    // What the picture shows, in words (also the accessible description): each element's percentage, the day master
    // and its strength, the favourable and unfavourable elements; empty without a chart.
    QString summary() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout;
    Layout layout() const;
    void refreshDescription();

    std::optional<analysis::FavourableElements> m_elements;
};

} // namespace velmora::ui
