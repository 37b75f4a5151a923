// CCalcGuard: marks a model object while its geometry is computed, so cycles in user data end.
#pragma once

#include "model/parts/part.h"

// Node positions, datum points, lines and planes bring what they depend on up to date first. A
// definition that depends on itself (a node attached to a node that is attached to it, a datum
// point on a line through that point) would recurse without end; each computation therefore
// registers its object here for its duration, and asking for an object already registered throws
// CCycleFound for it.
//
// The frame that computes the object named by CCycleFound catches it, reports the cycle and
// leaves the object's value unchanged; every frame in between lets it pass, and since values are
// written only after their dependencies are up to date, nothing on the cycle changes. Only the
// thread that calls the model computes, so one registry per thread is enough.
struct CCycleFound {
    const CPart* part; // the object that was asked for again while being computed
};

class CCalcGuard {
public:
    // Throws CCycleFound{part} when the part is already being computed; registers it otherwise.
    explicit CCalcGuard(const CPart* part);
    ~CCalcGuard();
    CCalcGuard(const CCalcGuard&) = delete;
    CCalcGuard& operator=(const CCalcGuard&) = delete;

    // True while some frame of this thread computes the part.
    static bool IsBeingComputed(const CPart* part);

private:
    const CPart* m_part;
};
