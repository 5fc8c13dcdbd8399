#pragma once

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>

// Writes a PDF with one page per text, each text drawn as real (searchable) text, line by line.
// Give lines a few words: the PDF engine reads the glyphs of a very short line as separate lines.
inline bool writeTestPdf(const QString &path, const QStringList &pages) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(12);
    painter.setFont(font);
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        int y = 40;
        for (const QString &line : pages[i].split(u'\n')) {
            painter.drawText(30, y, line);
            y += 18;
        }
    }
    return painter.end();
}

// The text of a page of a longer book: page number and filler words that never match the words
// the tests look for.
inline QString fillerPage(int page) {
    return QStringLiteral("Halaman %1\nlorem ipsum dolor sit amet\nconsectetur adipiscing elit")
        .arg(page);
}

// The pages of a book of `count` filler pages.
inline QStringList fillerPages(int count) {
    QStringList pages;
    for (int i = 1; i <= count; ++i)
        pages << fillerPage(i);
    return pages;
}
