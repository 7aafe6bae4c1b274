// The editor screen around the register panel: banner, Info window, color
// map, the sixteen color boxes with the pointer line, the Test window.
#pragma once
#include <stdint.h>

#include "editor/frame_sets.h"
#include "editor/names.h"

// The running editor's register panel, drawn under the color boxes; it must
// leave DoubleFrameSet current.
typedef void (*PanelDrawing)(uint8_t left, uint8_t top, uint8_t color);

// Banner line and Info window at their fixed places, framed with whatever
// frame set is current.
void DrawInfoWindow();
// The map of every foreground on the eight normal backgrounds, its frame's
// corner at (top, left).
void DrawColorMap(uint8_t left, uint8_t top);
// One box, five columns by four rows.
void DrawColorBox(uint8_t left, uint8_t top, uint8_t color, bool selected);
// The two rows of "  Test  " in every foreground on the selected background.
void DrawTestStrip(uint8_t left, uint8_t top, uint8_t selected);
// The boxes, the pointer line, the panel, the Test window and its strip.
void DrawColorSelector(uint8_t left, uint8_t top, uint8_t selected, PanelDrawing panel);
