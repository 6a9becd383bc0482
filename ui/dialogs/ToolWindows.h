// The three tool windows the toolbar opens: the birth chart, a character's element and the star sign of a day.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;

namespace velmora {
class BirthMoment;
}

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::ui {

class Messages;

// 生辰八字: the nine chart lines of one birth moment, written once when the window is made. Modal, 486 × 356.
class BaziWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaziWindow)

public:
    explicit BaziWindow(const knowledge::KnowledgeTables& tables, const BirthMoment& moment, QWidget* parent = nullptr);

private:
    QTextEdit* m_chartBox = nullptr; // 生辰八字超级编辑框; children are owned by the window
};

// 汉字五行查询: the element of the text typed into 编辑框1, shown in 标签4 when 查询 is pressed. Modal, 292 × 131.
class CharElementWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CharElementWindow)

public:
    // messages reports a typed character that GBK cannot hold.
    explicit CharElementWindow(const knowledge::KnowledgeTables& tables, Messages& messages, QWidget* parent = nullptr);

private:
    void lookUp();

    const knowledge::KnowledgeTables& m_tables;
    Messages& m_messages;
    QLineEdit* m_characterBox = nullptr; // 编辑框1
    QLabel* m_elementLabel = nullptr;    // 标签4
};

// 星座查询: the star sign of the month and day picked in the two lists, shown when 查询 is pressed. Modal, 203 wide
// and as tall as the longest sign's text needs (at least 270).
class StarSignWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StarSignWindow)

public:
    explicit StarSignWindow(const knowledge::KnowledgeTables& tables, QWidget* parent = nullptr);

private:
    void lookUp();

    const knowledge::KnowledgeTables& m_tables;
    QComboBox* m_monthBox = nullptr; // 组合框1
    QComboBox* m_dayBox = nullptr;   // 组合框2
    QLabel* m_signLabel = nullptr;   // 标签1
};

} // namespace velmora::ui
