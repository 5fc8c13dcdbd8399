/*
 * Assembles the whole PDF as bytes in memory, then writes it to the file in one go. Objects get
 * their numbers in the order they are reserved, and any dictionary can refer to another by that
 * number before the other's text exists. Pages and their content streams come first, then the
 * outline tree, built one level at a time, and then the catalog. The objects are then serialised
 * in number order with their byte offsets, followed by the cross-reference table and the trailer.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <functional>

// Writes a small PDF by hand with what QPdfWriter cannot make: an outline (bookmarks) and
// printed page numbers. Each page shows "Page n" in a large font.
struct OutlineEntry {
    QByteArray title;
    int page;                       // 0-based
    QList<OutlineEntry> children{}; // below this entry
};

// `labelRanges`: the page label dictionary's /Nums array content, e.g.
// "0 << /S /r >> 4 << /S /D >>" (roman numbers for pages 1-4, then 1, 2, ... from page 5).
inline bool writeOutlinedPdf(const QString &path, int pageCount, const QList<OutlineEntry> &outline,
                             const QByteArray &labelRanges = {}) {
    QList<QByteArray> objects; // object n is objects[n - 1]
    // Appends an empty placeholder and returns its 1-based object number, which is the one the
    // file will use.
    const auto reserve = [&] {
        objects.append(QByteArray());
        return int(objects.size());
    };
    // The catalog, page tree and font become objects 1, 2 and 3. With two pages, the page objects
    // are then 4 and 6 and their contents 5 and 7.
    const int catalog = reserve();
    const int pages = reserve();
    const int font = reserve();
    objects[font - 1] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    QList<int> pageIds;
    for (int i = 0; i < pageCount; ++i) {
        const int page = reserve();
        const int content = reserve();
        const QByteArray stream =
            "BT /F1 28 Tf 30 150 Td (Page " + QByteArray::number(i + 1) + ") Tj ET";
        // /Length is the byte size of the stream body; for pages 1 to 9 it is 37.
        objects[content - 1] = "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" +
                               stream + "\nendstream";
        objects[page - 1] = "<< /Type /Page /Parent " + QByteArray::number(pages) +
                            " 0 R /MediaBox [0 0 200 300] /Contents " +
                            QByteArray::number(content) + " 0 R /Resources << /Font << /F1 " +
                            QByteArray::number(font) + " 0 R >> >> >>";
        pageIds.append(page);
    }
    QByteArray kids;
    for (int id : pageIds)
        kids += QByteArray::number(id) + " 0 R ";
    objects[pages - 1] =
        "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pageCount) + " >>";

    // The outline: each level a chain of siblings under its parent.
    std::function<QPair<int, int>(const QList<OutlineEntry> &, int)> chain;
    // All sibling numbers are reserved before any sibling is filled, so /Prev and /Next can name
    // later siblings. Children are numbered after their whole level. The lambda returns the first
    // and last sibling numbers for the parent's /First and /Last, and it is only called with a
    // non-empty list.
    chain = [&](const QList<OutlineEntry> &entries, int parent) -> QPair<int, int> {
        QList<int> ids;
        for (int i = 0; i < entries.size(); ++i)
            ids.append(reserve());
        for (int i = 0; i < entries.size(); ++i) {
            const OutlineEntry &e = entries[i];
            // A page at or past pageCount writes 9999 as its destination object number, a number
            // this writer never gives any object; a negative page is clamped to the first page.
            const int target = pageIds.value(std::clamp(e.page, 0, int(pageIds.size()) - 1));
            QByteArray dict = "<< /Title (" + e.title + ") /Parent " + QByteArray::number(parent) +
                              " 0 R /Dest [" +
                              QByteArray::number(e.page < pageCount ? target : 9999) +
                              " 0 R /XYZ 0 300 0]";
            if (i > 0)
                dict += " /Prev " + QByteArray::number(ids[i - 1]) + " 0 R";
            if (i + 1 < ids.size())
                dict += " /Next " + QByteArray::number(ids[i + 1]) + " 0 R";
            if (!e.children.isEmpty()) {
                // /Count here is the number of direct children only.
                const auto [first, last] = chain(e.children, ids[i]);
                dict += " /First " + QByteArray::number(first) + " 0 R /Last " +
                        QByteArray::number(last) + " 0 R /Count " +
                        QByteArray::number(e.children.size());
            }
            objects[ids[i] - 1] = dict + " >>";
        }
        return {ids.value(0), ids.value(ids.size() - 1)};
    };
    QByteArray catalogDict = "<< /Type /Catalog /Pages " + QByteArray::number(pages) + " 0 R";
    if (!outline.isEmpty()) {
        // The outline root is reserved before the chain so that its entries can name it as their
        // /Parent.
        const int root = reserve();
        const auto [first, last] = chain(outline, root);
        objects[root - 1] = "<< /Type /Outlines /First " + QByteArray::number(first) +
                            " 0 R /Last " + QByteArray::number(last) + " 0 R /Count " +
                            QByteArray::number(outline.size()) + " >>";
        catalogDict += " /Outlines " + QByteArray::number(root) + " 0 R";
    }
    if (!labelRanges.isEmpty())
        catalogDict += " /PageLabels << /Nums [" + labelRanges + "] >>";
    objects[catalog - 1] = catalogDict + " >>";

    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Each offset is taken before its object is appended, so it points at that object's "n 0
        // obj" line.
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // Cross-reference entry 0 is the head of the free list, which is why /Size is one more than
    // the number of objects.
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root " +
           QByteArray::number(catalog) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) +
           "\n%%EOF\n";
    QFile f(path);
    // Fails both when the file cannot be opened and when fewer bytes are written than were built.
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}
