#include "toolkit/file_picker.h"

#include "base/dos_attributes.h"
#include "base/key_codes.h"
#include "platform/directory.h"
#include "platform/frame.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "toolkit/file_list.h"
#include "toolkit/frame.h"
#include "toolkit/path_text.h"
#include "toolkit/screen_save.h"
#include "toolkit/screen_write.h"
#include "toolkit/text_ops.h"

namespace {
enum PickerColor { WindowColor, FrameColor, TitleColor, HighlightColor, DirectoryColor, HighlightDirectoryColor };

const uint8_t NameWidth = 13;
const uint8_t CellWidth = NameWidth + 2;
const uint8_t NothingListed = 1;
// Every kind of file entry: neither directories nor the volume label.
const uint8_t PlainFileAttributes = AttributeReadOnly | AttributeHidden | AttributeSystem | AttributeArchive;

struct Window {
    uint8_t left, top, right, bottom;
    uint8_t columns;
    uint8_t lines;  // visible lines of names
};

struct Listing {
    Text directory;  // full
    Text pattern;
    uint16_t highlight;
    uint16_t firstLine;
};

// Fits the window to the entries; false when it cannot be placed.
bool Place(uint8_t left, uint8_t top, uint8_t bottomLimit, uint8_t columns, uint16_t count, Window& window) {
    if (columns == 0 || bottomLimit > ScreenRows || top + 2 > bottomLimit || left < 1) return false;
    const uint16_t right = left + columns * CellWidth + 1;
    if (right > ScreenColumns) return false;
    const uint16_t needed = (count + columns - 1) / columns;
    const uint16_t room = bottomLimit - top - 1;
    window.left = left;
    window.top = top;
    window.right = static_cast<uint8_t>(right);
    window.columns = columns;
    window.lines = static_cast<uint8_t>(needed < room ? needed : room);
    window.bottom = static_cast<uint8_t>(top + window.lines + 1);
    return true;
}

// The search path and mask between blanks; a cut list says so first. A
// title too long for the frame takes the room left for the folder from the
// platform, which may shorten it there; the frame cuts what is still over.
void ShowTitle(const Window& window, const Listing& listing, const PickerColors& colors) {
    Text title = TextOf(" ");
    if (FileListWasCut()) {
        Append(title, "first ");
        Append(title, NumberText(FileListCount()));
        Append(title, " shown: ");
    }
    Text full, folder, mask;
    ExpandPath(JoinPath(listing.directory, listing.pattern), full);
    SplitMask(full, folder, mask);
    const int room = (window.right - window.left - 1) - title.length - mask.length - 1;
    Append(title, ShownFolder(folder, static_cast<uint8_t>(room > 0 ? room : 0)));
    Append(title, mask);
    AppendChar(title, ' ');
    DrawFrame(window.left, window.top, window.right, window.bottom, colors.colors[FrameColor],
              colors.colors[TitleColor], title);
}

// The name of an entry as its cell shows it, against its neighbours.
Text CellName(uint16_t index) {
    Text none;
    none.length = 0;
    return ShownName(FileListName(index), index > 0 ? FileListName(static_cast<uint16_t>(index - 1)) : none,
                   index + 1 < FileListCount() ? FileListName(static_cast<uint16_t>(index + 1)) : none, NameWidth);
}

void Show(const Window& window, const Listing& listing, const PickerColors& colors) {
    ShowTitle(window, listing, colors);
    for (uint8_t line = 0; line < window.lines; ++line)
        for (uint8_t column = 0; column < window.columns; ++column) {
            const uint16_t index = static_cast<uint16_t>((listing.firstLine + line) * window.columns + column);
            const uint8_t row = static_cast<uint8_t>(window.top + 1 + line);
            const uint8_t at = static_cast<uint8_t>(window.left + 1 + column * CellWidth);
            Text cell = TextOf(" ");
            uint8_t attribute = colors.colors[WindowColor];
            if (index < FileListCount()) {
                Append(cell, CellName(index));
                const bool directory = FileListIsDirectory(index);
                const bool highlighted = index == listing.highlight;
                attribute = colors.colors[directory ? (highlighted ? HighlightDirectoryColor : DirectoryColor)
                                                    : (highlighted ? HighlightColor : WindowColor)];
            }
            WriteAt(PadRight(cell, CellWidth), row, at, attribute);
        }
}

uint16_t Moved(uint16_t key, uint16_t highlight, uint16_t count, const Window& window) {
    const int32_t page = window.columns * window.lines;
    int32_t to = highlight;
    if (key == LeftKey) to -= 1;
    else if (key == RightKey) to += 1;
    else if (key == UpKey) to -= window.columns;
    else if (key == DownKey) to += window.columns;
    else if (key == PageUpKey) to -= page;
    else if (key == PageDownKey) to += page;
    else if (key == HomeKey) to = 0;
    else if (key == EndKey) to = count - 1;
    if (key == UpKey || key == DownKey) {
        // A line move that would leave the list keeps the highlight.
        return to < 0 || to >= count ? highlight : static_cast<uint16_t>(to);
    }
    if (to < 0) to = 0;
    if (to >= count) to = count - 1;
    return static_cast<uint16_t>(to);
}

void KeepVisible(Listing& listing, const Window& window) {
    const uint16_t line = listing.highlight / window.columns;
    if (line < listing.firstLine) listing.firstLine = line;
    if (line >= listing.firstLine + window.lines) listing.firstLine = static_cast<uint16_t>(line - window.lines + 1);
}

// The full name of name in directory; false when it does not fit a text.
bool FullName(const Text& directory, const Text& name, Text& full) {
    Text joined;
    return Joined(directory, name, joined) && ExpandPath(joined, full);
}

// Whether a folder can be listed with the pattern without a mask cut short
// (the listing also searches it for every subdirectory).
bool Listable(const Text& directory, const Text& pattern) {
    Text mask;
    return FullName(directory, pattern, mask) && FullName(directory, TextOf("*.*"), mask);
}

bool FileMatches(const Text& directory, const Text& pattern, uint8_t attributes) {
    Text mask;
    FullName(directory, pattern, mask);
    DirectoryEntry entry;
    for (bool found = FindFirst(mask, attributes & PlainFileAttributes, entry); found; found = FindNext(entry))
        if ((entry.attribute & AttributeDirectory) == 0) return true;
    return false;
}
}  // namespace

uint8_t PickFile(const Text& mask, uint8_t attributes, uint8_t left, uint8_t top,
                 uint8_t bottomLimit, uint8_t columns, const PickerColors& colors, Text& name) {
    name.length = 0;
    Listing listing;
    Text directory;
    SplitMask(mask, directory, listing.pattern);
    if (listing.pattern.length == 0) listing.pattern = TextOf("*.*");
    if (!ExpandPath(directory.length > 0 ? directory : TextOf("."), listing.directory) ||
        !Listable(listing.directory, listing.pattern))
        return PickedNameTooLong;
    if (!HasWildcards(listing.pattern) && DirectoryExists(listing.directory) &&
        !FileMatches(listing.directory, listing.pattern, attributes)) {
        FullName(listing.directory, listing.pattern, name);
        return PickDone;
    }
    SaveScreen();
    uint8_t result = PickDone;
    for (bool listed = false; !listed;) {
        Window window;
        const uint16_t count = ListDirectory(listing.directory, listing.pattern, attributes);
        if (count == 0 || !Place(left, top, bottomLimit, columns, count, window)) {
            result = NothingListed;
            break;
        }
        listing.highlight = 0;
        listing.firstLine = 0;
        RestoreScreen();
        for (;;) {
            Show(window, listing, colors);
            PresentFrame();
            const uint16_t key = ReadKey();
            if (key == EscKey) {
                listed = true;
                break;
            }
            if (key == EnterKey) {
                Text full;
                const bool fits = FullName(listing.directory, FileListName(listing.highlight), full);
                const bool folder = FileListIsDirectory(listing.highlight);
                if (!fits || (folder && !Listable(full, listing.pattern))) {
                    result = PickedNameTooLong;
                    listed = true;
                } else if (folder) {
                    listing.directory = full;
                } else {
                    name = full;
                    listed = true;
                }
                break;
            }
            listing.highlight = Moved(key, listing.highlight, count, window);
            KeepVisible(listing, window);
        }
    }
    RestoreScreen();
    return result;
}
