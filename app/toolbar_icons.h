// The pictures of the tool bar buttons: small SVG drawings (app/icons/<command>.svg) built into the
// program as Qt resources and rendered through Qt's SVG support.
#pragma once

#include <QIcon>

#include <cstdint>
#include <memory>
#include <vector>

// The picture of a command's button at 16 x 15 pixels (and twice that for high-density screens);
// a command without a drawing gets the first character of its tool-tip on a grey tile.
QIcon ToolBarIcon(uint32_t id);
// Whether a drawing of the command is built in.
bool HasToolBarDrawing(uint32_t id);

// The small pictures of commands' buttons rendered on a thread of their own while the window is
// still being built, so that its first paint only takes them up. A picture asked for before the
// thread has come to it is rendered where it is asked for, as it would be without this; a
// picture is the same either way. The thread is made with the object: made while a library is
// being loaded (the display server's driver is, on a thread of its own), a thread waits for the
// loading to end. It ends once the object is closed and its queue is empty, or with the object,
// at the latest once the picture it is on is done. The pictures are taken from the object
// made last.
class ToolBarDrawingsAhead {
public:
    ToolBarDrawingsAhead();
    ~ToolBarDrawingsAhead();
    ToolBarDrawingsAhead(const ToolBarDrawingsAhead&) = delete;
    ToolBarDrawingsAhead& operator=(const ToolBarDrawingsAhead&) = delete;

    // Queues the pictures of ids (0, a separator, is passed over).
    void Add(const std::vector<uint32_t>& ids);
    // No more pictures come: the thread ends once it has rendered those queued.
    void Close();
    // Closes, and waits until every picture queued is rendered or taken.
    void Finish();

    struct State;

private:
    std::unique_ptr<State> m_state;
};
