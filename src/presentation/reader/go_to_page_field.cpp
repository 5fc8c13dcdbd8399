/*
 * Holds the go-to-page text and turns it into a jump. checkText keeps the text within
 * GoToPageRules for the current page count, sample limit and printed labels. go checks the text
 * again, finds the page, then emits pageSubmitted when asked and either calls the jump callback or
 * moves the viewer directly.
 */
#include "presentation/reader/go_to_page_field.h"

#include "presentation/reader/go_to_page_rules.h"
#include "reader/pdf_viewer_controller.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <algorithm>

GoToPageField::GoToPageField(PdfViewerController *viewer, Navigator *navigator, QObject *parent)
    : QObject(parent)
    , m_viewer(viewer)
    , m_navigator(navigator) {}

void GoToPageField::setSample(bool sample, int sampleLimit) {
    m_isSample = sample;
    m_sampleLimit = sampleLimit;
}

void GoToPageField::open() {
    if (m_navigator)
        m_navigator->openDialog(Routes::readGoToPage);
}

int GoToPageField::pageCount() const {
    const int open = m_viewer ? m_viewer->pageCount() : 0;
    // The open document's count takes precedence, and before the document opens the record's count
    // is used with negatives read as 0. For example, viewer 0 and record 320 give 320.
    return open > 0 ? open : std::max(m_bookPageCount, 0);
}

QString GoToPageField::checkText(const QString &text) {
    const QString checked =
        GoToPageRules::check(text, pageCount(), m_isSample, m_sampleLimit, labels());
    setText(checked);
    return checked;
}

bool GoToPageField::go(bool submitted) {
    // The text may have been set without its check: it is checked again here.
    const QStringList printed = labels();
    const auto page = GoToPageRules::pageOf(
        GoToPageRules::check(m_text, pageCount(), m_isSample, m_sampleLimit, printed), printed);
    if (!page)
        return false;
    if (submitted)
        emit pageSubmitted(*page);
    // A jump callback, when one is set, replaces moving the viewer directly.
    if (m_jump)
        m_jump(*page);
    else if (m_viewer)
        m_viewer->jumpToPage(*page);
    return true;
}

QStringList GoToPageField::labels() const {
    return m_viewer ? m_viewer->pageLabels() : QStringList();
}

void GoToPageField::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}
