// The page count of a PDF file that a test printed: its page objects; -1 when the file
// cannot be read.
#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>

inline int PdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QString text = QString::fromLatin1(file.readAll());
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}
