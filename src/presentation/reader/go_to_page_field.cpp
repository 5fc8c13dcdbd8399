#include "presentation/reader/go_to_page_field.h"

#include "presentation/reader/go_to_page_rules.h"
#include "reader/pdf_viewer_controller.h"
#include "shell/navigator.h"
#include "shell/routes.h"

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

QString GoToPageField::checkText(const QString &text) {
    const int pageCount = m_viewer ? m_viewer->pageCount() : 0;
    const QString checked = GoToPageRules::check(text, pageCount, m_isSample, m_sampleLimit);
    setText(checked);
    return checked;
}

bool GoToPageField::go(bool submitted) {
    const auto page = GoToPageRules::pageOf(m_text);
    if (!page)
        return false;
    if (submitted)
        emit pageSubmitted(*page);
    if (m_viewer)
        m_viewer->jumpToPage(*page);
    return true;
}

void GoToPageField::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}
