// Adding a node or an angle to the current view: the tower's view sets and the display's line entities.
#pragma once

#include "geometry/entities/line3d.h"
#include "geometry/entities/point3d.h"

#include <cstdint>
#include <vector>

struct CJgPart;
struct CNode;

// What the model hands the display when it adds a view item: the same calls as the display
// server's IDrawEntities::AddPoint and IDrawEntities::AddLine (the entity's id is the object's
// handle, the line's pen carries its colour). The main view installs an adapter over its
// IDrawEntities once it has bound the server; the model cannot include the display's headers.
// Without one (the CAD plug-in, model tests) only the view sets change.
class IViewEntitySink {
public:
    virtual ~IViewEntitySink() = default;
    virtual void AddPoint(const f3dPoint& point) = 0;
    virtual void AddLine(const f3dLine& line) = 0;
    // Deletions and undo: IDrawEntities::DelEntity of the entity whose id is the handle.
    virtual void DelEntity(int32_t id) { (void)id; }
    // DelEntity for each id; a display deletes them in one walk of its lists.
    virtual void DelEntities(const std::vector<int32_t>& ids)
    {
        for (int32_t id : ids)
            DelEntity(id);
    }
};

// The sink in force (null: none), and installing one; returns the previous sink.
IViewEntitySink* GetViewEntitySink();
IViewEntitySink* SetViewEntitySink(IViewEntitySink* sink);

// Appends the node to the current tower's view node set (no duplicate check) and adds a display
// point at its position whose id is its handle; the node becomes the set's cursor. Nothing for
// a null node or without a tower.
void AddViewNode(CNode* node);

// When the angle and both its end nodes exist: appends it to the current tower's view part set
// unless a part with its handle is already there, and adds a display line from the start node's
// position to the end node's with the angle's handle as id and the angle single-line colour of
// the settings (CSysPara::partColor[kColorJgLine]) as pen colour. The search for the handle
// leaves the set's cursor alone; an appended angle becomes the cursor, as with any append.
void AddViewRod(CJgPart* rod);
// AddViewRod for each angle, the set's handles looked at once for all of them (undo puts back
// thousands of angles at once).
void AddViewRods(const std::vector<CJgPart*>& rods);
