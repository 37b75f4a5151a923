// The mark of angles whose leg-normal design is running, which cuts design cycles through other angles.
#pragma once

struct CJgPart;

// Held by CJgPart::DesignWingNormX and DesignWingNormY for as long as they run, innermost last,
// per thread. A design of other objects that runs another angle's leg-normal design from inside
// a design (mirror synchronisation, combined angles) is covered through the designs it calls.
//
// The two legs of one angle may call each other; normCalCount cuts that loop as the design record
// asks. A cycle through other angles is not seen by that counter (a nested ClearCalFlags sets it
// back to 0), so it is cut here: an angle whose design is running further out with another
// angle's design in between is not designed again (CJgNormDesignMark::IsCycle).
class CJgNormDesignMark {
public:
    explicit CJgNormDesignMark(const CJgPart& jg);
    ~CJgNormDesignMark();
    CJgNormDesignMark(const CJgNormDesignMark&) = delete;
    CJgNormDesignMark& operator=(const CJgNormDesignMark&) = delete;

    // 1 when a design of the angle is running and a design of another angle runs inside it.
    static int IsCycle(const CJgPart& jg);
    // Number of designs running on this thread.
    static int Depth();
};
