#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>

namespace varden::testing {

// Answers the next message box once it is shown, and keeps its text.
inline void AnswerNextMessage(QMessageBox::StandardButton answer, QString& text) {
    QTimer::singleShot(10, [answer, &text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            AnswerNextMessage(answer, text);  // not shown yet
            return;
        }
        text = box->text();
        box->button(answer)->click();
    });
}

}  // namespace varden::testing
