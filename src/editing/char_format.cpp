#include "workspace/mdiform1.h"

#include "common/numbers.h"
#include "workspace/form1.h"
#include "workspace/module1.h"

using namespace Module1;

// Character formatting from the Format menu and the font toolbar.
void MDIForm1::CheckBold_Click() {}
void MDIForm1::CheckItalic_Click() {}
void MDIForm1::CheckStrikeLine_Click() {}
void MDIForm1::mnusuper_Click() {}
void MDIForm1::mnusub_Click() {}
void MDIForm1::mnunoscript_Click() {}

void MDIForm1::List1_Click() {
    const QString face = list1->itemText(list1->currentIndex());
    const int s = ActiveDocumentIndex();
    if (s == kNoDocument) return;
    documents[size_t(s)]->text1->setSelFontName(face);
}

void MDIForm1::List2_Click() {
    const QString size = list2->itemText(list2->currentIndex());
    const int s = ActiveDocumentIndex();
    if (s == kNoDocument) return;
    documents[size_t(s)]->text1->setSelFontSize(TextToNumber(size));
}
