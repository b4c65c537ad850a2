#pragma once

namespace ui {
// Registers the pictures compiled into the core library.
void initResources();
}
