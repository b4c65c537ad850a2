/*
 * Registers the compiled-in resources; Q_INIT_RESOURCE has to be used outside any namespace.
 */
#include "ui/resources.h"

#include <QtGlobal>

static void initQuillmereResources() { Q_INIT_RESOURCE(resources); }

namespace ui {
void initResources() { initQuillmereResources(); }
}  // namespace ui
