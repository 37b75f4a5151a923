// The records of the model image. Fields the image names go to their members; every field the
// exchange does not interpret is bound to one member of the object, the same in both directions.
#include "collab/image_records.h"

#include "model/base/record_helpers.h"
#include "model/parts/bolt/lspart_fields.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <cstring>
#include <utility>

namespace {

// Min bytes of repeated entries, for the count checks.
constexpr size_t kHandleBytes = 4;
// Handle 4, ray word 2 and value 4 bytes, as ExchangeLsRefs lays them out.
constexpr size_t kLsRefBytes = 10;

// Attached-plate and short-angle handle lists: merge adds to what is there, handles of 0x20 or
// less are ignored.
template <class Add>
void ExchangeHandleList(ImageContext& c, CHandleList<uint32_t>* list, Add add)
{
    CImageIO& io = c.io;
    if (io.Storing()) {
        int32_t n = list ? list->GetNodeNum() : 0;
        io.Count(n, 0);
        if (list)
            for (uint32_t h : *list)
                io.U32(h);
        return;
    }
    // The list may be null here, so new handles go in through add, which calls the owner's own
    // append method.
    int32_t n = io.Count(0, kHandleBytes);
    for (int32_t i = 0; i < n; ++i) {
        uint32_t h = uint32_t(io.ReadI32());
        // The handle has been consumed before this test, so an ignored one does not shift the
        // rest. 0x20 is dropped and 0x21 is the lowest taken; one the list already holds is not
        // added twice.
        if (h > 0x20 && (!list || !list->FromHandle(h)))
            add(h);
    }
}

// Bolt references {bolt handle, ray word, value}. Writing: the references at `place` (all of
// them with place < 0); a reference without its bolt is a broken model. Reading: a reference
// to a bolt the part holds already is updated, one to a bolt of the tower added, others dropped.
// marks: the combined angle's rule, under which references read are marked (attr1 = 1) and the
// place's unmarked ones are removed afterwards.
void ExchangeLsRefs(ImageContext& c, CLsRefList* refs, int place, bool marks)
{
    CImageIO& io = c.io;
    if (io.Storing()) {
        int32_t n = 0;
        if (refs)
            for (const CLsRef& r : *refs)
                if (place < 0 || r.posFlag == place)
                    ++n;
        // The count goes out before the null test: a part without a list still writes 0, which the
        // reader expects. It must be taken with the same place filter as the loop below.
        io.Count(n, 0);
        if (!refs)
            return;
        for (const CLsRef& r : *refs) {
            if (place >= 0 && r.posFlag != place)
                continue;
            // The count and perhaps some references are in the buffer by now, so what was written
            // up to the throw is no usable image.
            if (!r.pLs)
                throw CPtrException();
            uint32_t h = r.pLs->handle;
            uint16_t ray = r.rayNo;
            int32_t value = r.attr2;
            io.U32(h);
            io.Word(ray);
            io.I32(value);
        }
        return;
    }
    // Only this place's marks are cleared, so the start, middle and end passes over the one list
    // do not disturb each other.
    if (marks && refs)
        for (CLsRef& r : *refs)
            if (r.posFlag == place)
                r.attr1 = 0;
    int32_t n = io.Count(0, kLsRefBytes);
    for (int32_t i = 0; i < n; ++i) {
        uint32_t h = 0;
        uint16_t ray = 0;
        int32_t value = 0;
        io.U32(h);
        io.Word(ray);
        io.I32(value);
        // The three fields are read before this test, so a part without a list still leaves the
        // stream at the next record.
        if (!refs)
            continue;
        CLsRef* ref = nullptr;
        // The search goes by bolt alone, not by place: a bolt the part holds at another place is
        // moved to this one below instead of being listed twice.
        for (CLsRef& r : *refs)
            if (r.pLs && r.pLs->handle == h) {
                ref = &r;
                break;
            }
        if (!ref) {
            // Bolts must be in the tower before the parts that refer to them are read, or their
            // references are dropped here.
            CLsPart* bolt = c.tower.Ls.FromHandle(h);
            if (!bolt)
                continue;
            // The place goes into the high word and the ray into the low one: place 2 with ray 3
            // gives 0x00020003.
            ref = refs->Append(bolt, uint32_t(place < 0 ? 0 : place) << 16 | ray, 0, value);
        }
        // A negative place means that the caller does not sort by place, so the reference keeps
        // the one it has.
        if (place >= 0)
            ref->posFlag = uint16_t(place);
        ref->rayNo = ray;
        ref->attr2 = value;
        if (marks)
            ref->attr1 = 1;
    }
    // If the place held bolts A and B and the image names only B, A still has attr1 = 0 and goes.
    // References at other places are not touched, whatever their mark.
    if (marks && refs)
        DeleteWhere(*refs, [&](const CLsRef& r) { return r.posFlag == place && r.attr1 == 0; });
}

// A node link by handle: stored as its handle, read back through the tower's node list.
void NodeLink(ImageContext& c, CNode*& node)
{
    uint32_t h = node ? node->handle : 0;
    c.io.U32(h);
    // A handle below kFirstHandle and one that names no node both give null, so the nodes have to
    // be in the tower before anything that links to them.
    if (c.io.Loading())
        node = h >= kFirstHandle ? c.tower.Node.FromHandle(h) : nullptr;
}

// Works as NodeLink does, against the angle list: an angle not yet in the tower when the link is
// read leaves it null.
void AngleLink(ImageContext& c, CJgPart*& jg)
{
    uint32_t h = jg ? jg->handle : 0;
    c.io.U32(h);
    if (c.io.Loading())
        jg = h >= kFirstHandle ? c.tower.Jg.FromHandle(h) : nullptr;
}

void Layer(ImageContext& c, CPart& p)
{
    char text[TextFieldRoom(4)] = {};
    std::memcpy(text, p.layer, sizeof p.layer);
    // The member is copied as raw bytes and may fill its array, so the copy is terminated by hand.
    text[3] = '\0';
    c.io.Text(text, sizeof text);
    // A name longer than three bytes becomes an empty layer instead of being cut to a different
    // name.
    if (c.io.Loading())
        p.SetLayer(std::strlen(text) <= 3 ? text : "");
}

void Notes(ImageContext& c, CPlacedPart& p)
{
    char text[kNotesRoom] = {};
    // The buffer starts zeroed and one byte is held back, so the copy ends in a zero even when the
    // notes are longer than the room.
    std::strncpy(text, p.Notes(), sizeof text - 1);
    c.io.Text(text, sizeof text);
    if (c.io.Loading())
        p.SetNotes(text);
}

// The image places the origin differently by record: before the axes for a joint, after them for a
// plate.
void Ucs(ImageContext& c, UCS_STRU& u, bool originFirst)
{
    if (originFirst)
        c.io.Pt(u.origin);
    c.io.Pt(u.axis_x);
    c.io.Pt(u.axis_y);
    c.io.Pt(u.axis_z);
    if (!originFirst)
        c.io.Pt(u.origin);
}

// Clears one bit in the member, for example 0xC0000001 to 0x80000001. It does not look at the
// direction: with stripOpenBit set, storing changes the model's mask too, so callers exchange the
// mask first.
void Strip(ImageContext& c, uint32_t& mask)
{
    if (c.stripOpenBit)
        mask &= ~0x40000000u;
}

// The position design record of one angle end, as the image lays it out.
void PosPara(ImageContext& c, CJgPosPara& p, CJgEndLinkPara& link)
{
    // The order of these calls is the format itself. Moving one, or changing its width, shifts
    // every later field of the image.
    CImageIO& io = c.io;
    io.I32(p.ridgeStyle);
    io.I32(p.basePosStyle);
    io.I32(p.baseToRidgeStyle);
    io.I32(p.plainOffset);
    io.I32(p.offsetXStyle);
    // These two take one byte each in the image although their members are wider, so only -128 to
    // 127 comes through.
    io.ByteOf(p.offsetYStyle);
    io.ByteOf(p.lineStartJgEnd);
    io.I32(p.lineEndJgEnd);
    io.Dbl(p.baseNormOffset);
    io.Dbl(p.offsetXDist);
    io.U32(p.datumJgHandle);
    io.Dbl(p.offsetYDist);
    io.U32(p.lineStartJgHandle);
    io.U32(p.lineEndJgHandle);
    io.U32(p.bendDatumJgHandle);
    io.I32(p.baseOnDatumPoint);
    io.U32(p.datumPointHandle);
    io.I32(p.flatPlaneBase);
    io.I32(p.bendWorkWing);
    io.Pt(p.specBasePos);
    io.Pt(p.flatPlaneNorm);
    io.Dbl(p.lineStartOffsetX);
    io.Dbl(p.lineStartOffsetY);
    // This word belongs to the link record, yet the image has it between the two line offsets,
    // which is why link is passed in.
    io.I32(link.extraWords[2]);
    io.Dbl(p.lineEndOffsetX);
    io.Dbl(p.lineEndOffsetY);
    io.Dbl(p.bendGap);
    io.Dbl(p.offsetGauge);
}

// Start or end section of an angle.
void AngleEnd(ImageContext& c, CJgPart& a, bool start, bool combined)
{
    CImageIO& io = c.io;
    // Selects this end's half of the arrays that hold both ends.
    const int e = start ? 0 : 1;
    CJgEndLinkPara& link = start ? a.startLink : a.endLink;
    NodeLink(c, start ? a.startNode : a.endNode);
    io.I32(a.cutWingSide[e]);
    io.Dbl(a.cutWing[e].L);
    io.Dbl(a.cutWing[e].W);
    io.Dbl(a.cutWing[e].H);
    io.I32(link.extraWords[1]);
    // The eight cut angles lie in one array: 0 to 3 are the start's, 4 to 7 the end's.
    for (int i = 0; i < 4; ++i)
        io.Dbl(a.cutAngle[4 * e + i]);
    io.Pt(start ? a.startPos : a.endPos);
    // The pre-bend point is made on the angle only when it has one or the image holds another
    // than the zero point.
    f3dPoint preBend = start ? std::as_const(a).PreBendStart() : std::as_const(a).PreBendEnd();
    // The point was fetched through the const accessors, because looking at it must not create it
    // on an angle that has none.
    io.Pt(preBend);
    if (!io.Storing() && (a.HasPreBendPoints() || !IsZeroPointBits(preBend)))
        (start ? a.PreBendStart() : a.PreBendEnd()) = preBend;
    io.Dbl(start ? a.startOddment : a.endOddment);
    // The position design record goes through a copy as the leg-normal ones do.
    CJgPosPara para = start ? a.StartPosPara() : a.EndPosPara();
    PosPara(c, para, link);
    // The setter runs only on loading, so storing leaves the angle's design record alone.
    if (io.Loading())
        start ? a.SetStartPosPara(para) : a.SetEndPosPara(para);
    int32_t& locked = start ? a.startLocked : a.endLocked;
    int32_t lock = locked;
    io.I32(lock);
    // Any lock other than zero is normalised, so a 5 in the image becomes 1.
    if (io.Loading() && lock != 0)
        locked = 1; // a zero leaves the lock as it was
    io.I32(link.lsDiameter);
    io.I32(link.lsCount);
    io.I32(link.lsRows);
    io.I32(link.extraWord0);
    // Marking, and with it the removal of references the image does not name, applies only to a
    // combined angle being merged; otherwise references are updated or added and none is removed.
    ExchangeLsRefs(c, a.lsRefList, start ? LS_REF_START : LS_REF_END, combined && c.merge);
}

} // namespace

// The style is exchanged first because it decides which fields follow, and the reader branches on
// the value just read. A style not listed in the switch has nothing after the position.
void ExchangeDatumPoint(ImageContext& c, CDatumPoint& p)
{
    CImageIO& io = c.io;
    io.I32(p.datum_pos_style);
    io.I32(p.number);
    io.U32(p.permission);
    io.Fixed(p.description, 50);
    io.Pt(p.pos);
    switch (p.datum_pos_style) {
    case DATUM_POS_JG_BER:
    case DATUM_POS_JG_NODE:
        io.Word(p.direction);
        io.U32(p.hDatumRod);
        // The node handle sits between rod and wing, so this style takes 36 bytes after the
        // position and the plain rod style 32.
        if (p.datum_pos_style == DATUM_POS_JG_NODE)
            io.U32(p.hDatumNode);
        io.Word(p.offset_wing);
        io.Dbl(p.len_offset);
        io.Dbl(p.wing_offset);
        io.Dbl(p.normal_offset);
        break;
    case DATUM_POS_LINE_CROSS:
        io.U32(p.hDatumLine1);
        io.U32(p.hDatumLine2);
        break;
    case DATUM_POS_LINE_AXIS:
        io.U32(p.hDatumLine);
        io.Word(p.axis);
        break;
    case DATUM_POS_PLANE_AXIS:
        io.U32(p.hDatumPlane);
        io.Word(p.axis);
        break;
    default:
        break;
    }
}

// Datum points, lines and planes exchange their mask directly in the member and do not pass it
// through Strip.
void ExchangeDatumLine(ImageContext& c, CDatumLine& l)
{
    CImageIO& io = c.io;
    io.I32(l.number);
    io.U32(l.permission);
    io.Fixed(l.description, 50);
    io.Pt(l.startPt);
    io.Pt(l.endPt);
    io.U32(l.hPointArr[0]);
    io.U32(l.hPointArr[1]);
}

void ExchangeDatumPlane(ImageContext& c, CDatumPlane& p)
{
    CImageIO& io = c.io;
    io.I32(p.number);
    io.U32(p.permission);
    io.Fixed(p.description, 50);
    // The plane follows its datum points: base point and normal are sent but not taken.
    f3dPoint base = p.base_pos, norm = p.work_norm;
    // Both go through locals, so the values read advance the stream and are then discarded.
    io.Pt(base);
    io.Pt(norm);
    for (uint32_t& h : p.hPointArr)
        io.U32(h);
}

void ExchangeNode(ImageContext& c, CNode& n)
{
    CImageIO& io = c.io;
    io.U32(n.cfgWord);
    // The mask goes out and comes in unstripped; Strip then works on the member alone, so the open
    // bit can be in the image and yet not in the model.
    uint32_t mask = n.permission;
    io.U32(mask);
    n.permission = mask;
    Strip(c, n.permission);
    io.Pt(n.pos);
    Layer(c, n);
    // Any value but 1 counts as 0, and the member is normalised when storing as well.
    int32_t flag = n.skipSegCheck;
    io.WordOf(flag);
    n.skipSegCheck = flag == 1 ? 1 : 0;
    io.Dbl(n.attachScale);
    // The member has 16 bits but the image gives it four bytes, hence the wider copy.
    int32_t attach = n.attachType;
    io.I32(attach);
    n.attachType = int16_t(attach);
    io.Dbl(n.attachOffset);
    io.I32(n.nodeNo);
    // Member groups: the first fills the embedded record, further ones chain behind it.
    int32_t groups = 1;
    for (CNodeLinkRec* r = n.linkRec.next; r; r = r->next)
        ++groups;
    // Seven fields of four bytes make 28 per group. On loading the count read replaces the one
    // taken from the old chain.
    groups = io.Count(groups, 28);
    // Groups are replaced, not merged. The chain is freed before the embedded record is reset,
    // since the reset loses the only pointer to it; an image with no groups leaves the embedded
    // record at its defaults.
    if (io.Loading()) {
        for (CNodeLinkRec* r = n.linkRec.next; r;) {
            CNodeLinkRec* next = r->next;
            delete r;
            r = next;
        }
        n.linkRec = CNodeLinkRec();
    }
    CNodeLinkRec* rec = &n.linkRec;
    for (int32_t i = 0; i < groups; ++i) {
        // Loading makes a record just before filling it, so three groups cost two allocations.
        if (io.Loading() && i > 0) {
            rec->next = new CNodeLinkRec();
            rec = rec->next;
        }
        io.U32(rec->jointHandle);
        io.U32(rec->footHandle);
        io.U32(rec->plankHandle[0]);
        io.U32(rec->plankHandle[1]);
        io.U32(rec->plankHandle[2]);
        io.U32(rec->cfgWord);
        io.I32(rec->segNo);
        // Storing steps on after writing. Behind the last group rec becomes null, and the count
        // ends the loop before it is used.
        if (io.Storing())
            rec = rec->next;
    }
    io.U32(n.attachNode[0]);
    io.U32(n.attachNode[1]);
    io.U32(n.attachJg[0]);
    io.U32(n.attachJg[1]);
    io.U32(n.datumPlaneHandle);
    ExchangeHandleList(c, n.shortJgList, [&](uint32_t h) { n.AppendShortJg(h); });
    io.U32(n.fatherJgHandle);
    io.WordOf(n.wingXOffsetStyle);
    io.Dbl(n.wingXOffsetDist);
    io.Dbl(n.wingYOffsetDist);
    // The image order is Y, X, Z and then the wing offset style, as two runs of eight bytes. The
    // handles go through signed copies because Fixed8 takes int32_t.
    int32_t mirY = int32_t(n.mirYHandle), mirX = int32_t(n.mirXHandle), mirZ = int32_t(n.mirZHandle);
    io.Fixed8(mirY, mirX);
    io.Fixed8(mirZ, n.wingYOffsetStyle);
    n.mirYHandle = uint32_t(mirY);
    n.mirXHandle = uint32_t(mirX);
    n.mirZHandle = uint32_t(mirZ);
    io.U32(n.fatherNodeHandle);
}

void ExchangeBolt(ImageContext& c, CLsPart& b)
{
    CImageIO& io = c.io;
    uint32_t mask = b.permission;
    io.U32(mask);
    b.permission = mask;
    Strip(c, b.permission);
    io.I32(b.diameter);
    io.Dbl(b.validLen);
    io.Dbl(b.orgLen);
    io.Dbl(b.throughThick);
    io.Text(b.grade, sizeof b.grade);
    io.U32(b.rayNoWord);
    io.Dbl(b.holeDIncrement);
    io.I32(b.footNail);
    io.I32(b.springWasher);
    io.I32(b.nonStatHole);
    io.I32(b.doubleNut);
    io.I32(b.antiTheft);
    // The bolt holds its axis and base point without the entity header: each goes through a copy.
    f3dPoint base = b.basePos;
    io.Pt(base);
    b.basePos = base;
    f3dPoint axis = b.workNorm;
    io.Pt(axis);
    b.workNorm = axis;
    // The design records are exchanged through copies, so that a bolt without records makes them
    // only when the image holds a design.
    CLsPosPara d = b.PosDesign();
    CDesignVector norm = b.NormDesign();
    io.I32(d.posStyle);
    // The style read is passed through the validity function before it reaches the bolt; a stored
    // style is written as it is.
    if (io.Loading())
        d.posStyle = GetValidLsPosType(d.posStyle);
    io.U32(d.datumJg1Handle);
    io.U32(d.datumJg2Handle);
    io.U32(d.datumNodeHandle);
    io.U32(d.datumLsHandle);
    io.I32(d.direction);
    io.I32(d.offsetWing);
    io.Dbl(d.gauge1);
    io.Dbl(d.gauge2);
    io.Dbl(d.wingOffset);
    io.Dbl(d.lenOffset);
    io.Dbl(d.normOffset);
    io.I32(norm.hDatumPart);
    io.I32(norm.norm_wing);
    io.I32(norm.direction);
    io.I32(norm.bManual);
    // Both records are handed over together, once all their fields have been read.
    if (io.Loading())
        b.SetDesignRecords(norm, d);
    io.I32(b.gasket.gasketType);
    // The type just exchanged picks the layout: type 0 is followed by 12 bytes, the others by 10,
    // so a wrong branch would shift everything after the bolt.
    if (b.gasket.gasketType == 0) {
        io.Word(b.gasket.thick);
        io.Word(b.gasket.count);
        io.Dbl(b.gasket.offset);
    } else {
        io.I32(b.gasket.padMaster);
        io.U32(b.gasket.padHandle);
        // Only the low 16 bits of the offset's representation travel in this layout; on loading
        // the other 48 bits of the double stay as they were.
        uint16_t low = LowWordOfDouble(b.gasket.offset);
        io.Word(low);
        if (io.Loading())
            SetLowWordOfDouble(b.gasket.offset, low);
    }
    if (io.Loading()) {
        // A diameter of zero or less is replaced by 20, so a loaded bolt has a positive one.
        if (b.diameter < 1)
            b.diameter = 20;
        b.solidDirty = 1;
    }
}

void ExchangeAngle(ImageContext& c, CJgPart& a, bool combined)
{
    CImageIO& io = c.io;
    // The three masks come first and are there even when their sections are not. An end whose
    // section is absent still takes over its mask, while its other fields keep what the model had.
    uint32_t masks[3] = {a.permission, a.startPermission, a.endPermission};
    for (uint32_t& m : masks)
        io.U32(m);
    a.permission = masks[0];
    a.startPermission = masks[1];
    a.endPermission = masks[2];
    // A combined angle keeps the open bit in all three masks; only a plain one is stripped.
    const bool plain = !combined;
    // The sections are decided on the masks as they stand in the image. Testing the members
    // instead could give another answer once Strip has run, and reader and writer would no longer
    // agree on what follows.
    if (c.SectionPresent(masks[0])) {
        // The leg-normal design records go through copies, so that an angle without them makes
        // them only when the image holds a design.
        CJgNormPara normX = a.NormXDesign(), normY = a.NormYDesign();
        if (plain)
            Strip(c, a.permission);
        io.U32(a.classFlags);
        Layer(c, a);
        io.U32(a.cfgWord);
        io.I32(a.statMatCoef);
        io.I32(a.statMatNo);
        ExchangeHandleList(c, a.attachPlankList, [&](uint32_t h) { a.AppendAttachPlankHandle(h); });
        io.Pt(a.normX);
        io.Pt(a.normY);
        // The fields of the two leg designs are scattered among the angle's own down to
        // normY.nearNorm, so the copies are given back only after the notes.
        io.U32(normX.refJgHandle);
        io.Dbl(a.bendRadius);
        io.I32(normX.specified);
        io.U32(normY.refJgHandle);
        io.I32(normY.specified);
        io.I32(a.useOwnGauge);
        for (int32_t& g : a.gaugeX)
            io.I32(g);
        for (int32_t& g : a.gaugeY)
            io.I32(g);
        io.Dbl(a.wingWide);
        io.Dbl(a.wingThick);
        io.Byte(a.material);
        io.I32(a.segNo);
        io.Byte(a.rodAttrChar);
        io.Dbl(a.nominalSize);
        io.Dbl(a.flatLength);
        io.I32(a.flatPos);
        io.I32(a.flatWing);
        io.Dbl(a.rodAttrA);
        io.I32(a.openWing);
        io.I32(a.bendDatumWing);
        io.Text(a.partNo, sizeof a.partNo);
        // The image holds the layer twice; on loading this second one is what stays.
        Layer(c, a);
        io.I32(a.rootProcess);
        io.U32(a.mirXHandle);
        io.U32(a.mirYHandle);
        io.U32(a.mirZHandle);
        io.U32(a.fatherJgHandle);
        io.U32(a.groupJgHandle);
        io.U32(a.bentJgHandle);
        io.I32(a.isVirtual);
        io.I32(a.showHoles);
        io.I32(a.rodAttrInt);
        io.Pt(normX.nearNorm);
        io.I32(normX.byOtherWing);
        io.I32(normY.byOtherWing);
        io.I32(a.bendEnd);
        io.Pt(normY.nearNorm);
        io.I32(a.startBent);
        io.Dbl(a.rodAttrB);
        io.I32(a.endBent);
        Notes(c, a);
        // Storing leaves the design records untouched, so writing an angle does not give it any.
        if (io.Loading()) {
            a.SetNormXDesign(normX);
            a.SetNormYDesign(normY);
        }
        // These fields exist only in a combined angle's record. The cast is unchecked: the caller
        // must pass combined as true only for an object that really is a CGroupJgPart.
        if (combined) {
            auto& group = static_cast<CGroupJgPart&>(a);
            io.I32(group.groupStyle);
            io.Dbl(group.jgSpace);
        }
        ExchangeLsRefs(c, a.lsRefList, LS_REF_MID, combined && c.merge);
        // Set with the body section only; an image that brings just an end does not set this flag.
        if (io.Loading())
            a.isModified = 1;
    }
    if (c.SectionPresent(masks[1])) {
        if (plain)
            Strip(c, a.startPermission);
        // Each end has its own mask and section, so a user may hold one end without the body or
        // the other end.
        AngleEnd(c, a, true, combined);
    }
    if (c.SectionPresent(masks[2])) {
        if (plain)
            Strip(c, a.endPermission);
        AngleEnd(c, a, false, combined);
    }
}

void ExchangeBentAngle(ImageContext& c, CHuoQuJgPart& h)
{
    CImageIO& io = c.io;
    // The mask goes directly to the member here, without Strip.
    io.U32(h.permission);
    io.U32(h.cfgWord);
    io.Dbl(h.wingWide);
    io.Dbl(h.wingThick);
    io.Text(h.partNo, sizeof h.partNo);
    io.Byte(h.material);
    if (io.Storing()) {
        io.Count(h.segList.GetNodeNum(), 0);
        for (CJgPart* seg : h.segList) {
            // An empty entry is written as handle 0, so that the number of handles matches the
            // count already written.
            uint32_t handle = seg ? seg->handle : 0;
            io.U32(handle);
        }
        return;
    }
    int32_t n = io.Count(0, kHandleBytes);
    // The segments are replaced whole, but only after the count has passed its check.
    h.segList.Empty();
    // The read is part of the condition, so each handle is consumed even when it names no angle
    // and is left out. The segment angles must be in the tower by now.
    for (int32_t i = 0; i < n; ++i)
        if (CJgPart* seg = c.tower.Jg.FromHandle(uint32_t(io.ReadI32())))
            h.segList.Append(seg);
}

void ExchangePlate(ImageContext& c, CPlankPart& p)
{
    CImageIO& io = c.io;
    io.U32(p.cfgWord);
    uint32_t mask = p.permission;
    io.U32(mask);
    p.permission = mask;
    Strip(c, p.permission);
    io.I32(p.statMatCoef);
    io.I32(p.segNo);
    io.I32(p.plankStyle);
    // Styles 1 to 6 are kept; anything else read becomes 0.
    if (io.Loading() && (p.plankStyle < 1 || p.plankStyle > 6))
        p.plankStyle = 0;
    io.I32(p.faceCount);
    io.I32(p.designType);
    io.I32(p.reservedWord);
    io.I32(p.showHoles);
    io.U32(p.datumNodeHandle);
    // The bend fields go through a copy, which a plate without them takes only for other than a
    // flat plate's.
    CPlankBends bends = p.Bends();
    // The bend fields lie interleaved with the plate's own: the second gap comes only after the
    // material, the lines on both sides of the axes. All are gathered in the copy until SetBends.
    io.I32(bends.huoQuDatum[0].xWing);
    AngleLink(c, bends.huoQuDatum[0].jg);
    io.I32(bends.huoQuDatum[0].gap);
    io.I32(bends.huoQuDatum[1].xWing);
    AngleLink(c, bends.huoQuDatum[1].jg);
    io.Byte(p.material);
    io.I32(bends.huoQuDatum[1].gap);
    io.Byte(p.reservedChar);
    io.Text(p.partNo, sizeof p.partNo);
    io.I32(p.thick);
    // A thickness below 1 is raised to 1, so a loaded plate is not without thickness.
    if (io.Loading() && p.thick < 1)
        p.thick = 1;
    io.U32(p.datumJgHandle);
    io.Pt(bends.huoQuNorm[0]);
    io.Pt(bends.huoQuNorm[1]);
    io.Pt(bends.huoQuPoint);
    io.Pt(bends.huoQuLine[0].startPt);
    io.I32(bends.huoQuLine[0].feature);
    io.I32(bends.huoQuLine[1].feature);
    Ucs(c, p.ucs, false);
    io.Pt(bends.huoQuLine[0].endPt);
    io.Pt(bends.huoQuLine[1].startPt);
    io.Pt(bends.huoQuLine[1].endPt);
    if (io.Loading())
        p.SetBends(bends);
    ExchangeHandleList(c, p.attachPlankList, [&](uint32_t h) { p.AppendAttachPlank(h); });
    // Outline: point, face code, id.
    if (io.Storing()) {
        io.Count(p.vertexList.GetNodeNum(), 0);
        p.vertexList.ForEach([&](const f3dPoint& v) {
            f3dPoint pt = v;
            io.Pt(pt);
            io.I32(pt.feature);
            io.I32(pt.id);
            return true;
        });
    } else {
        // One vertex takes 32 bytes: three doubles and two int32.
        int32_t n = io.Count(0, 32);
        // The outline is replaced, not merged: its order makes the shape, and vertices left from
        // before would distort it.
        p.vertexList.Empty();
        for (int32_t i = 0; i < n; ++i) {
            f3dPoint pt;
            io.Pt(pt);
            int32_t feature = 0, id = 0;
            io.I32(feature);
            io.I32(id);
            f3dPoint* v = p.vertexList.append(pt);
            // pt holds just the coordinates, so the face code and id are set on the vertex in the
            // list.
            v->feature = feature;
            v->id = id;
        }
    }
    Notes(c, p);
    // The plate sorts no bolts by place, so all its references go in one run. Reading updates or
    // adds; a bolt the image does not name stays on the plate.
    ExchangeLsRefs(c, p.lsRefList, -1, false);
    if (io.Loading())
        p.isModified = 1;
}

void ExchangeJoint(ImageContext& c, CJoint& j)
{
    CImageIO& io = c.io;
    uint32_t mask = j.permission;
    io.U32(mask);
    j.permission = mask;
    Strip(c, j.permission);
    io.U32(j.cfgWord);
    io.I32(j.designWord[0]);
    Ucs(c, j.ucs, true);
    io.I32(j.designWord[1]);
    io.I32(j.designWord[2]);
    io.U32(j.baseNodeHandle);
    io.U32(j.baseJgHandle1);
    io.U32(j.baseJgHandle2);
    io.I32(j.dirFlag);
    // Both lists are cleared before the loop, so the joint ends with exactly the parts of the
    // image; clearing inside the loop would lose the angles when the plates' turn comes.
    if (io.Loading())
        j.EmptyPartLists();
    // The angles come first and the plates second, each with its own count.
    for (CHandleList<CJointPartKey>* list : {&j.jgList, &j.plankList}) {
        if (io.Storing()) {
            io.Count(list->GetNodeNum(), 0);
            for (CJointPartKey& k : *list) {
                io.U32(k.handle);
                io.Byte(k.key);
            }
            continue;
        }
        // An entry is a handle of four bytes and a key of one.
        int32_t n = io.Count(0, 5);
        for (int32_t i = 0; i < n; ++i) {
            uint32_t h = uint32_t(io.ReadI32());
            char key = 0;
            io.Byte(key);
            // The address of the list tells which append method of the joint to use.
            if (list == &j.jgList)
                j.AppendJgHandle(h, key);
            else
                j.AppendPlankHandle(h, key);
        }
    }
}

void ExchangeFoot(ImageContext& c, CFootPlank& f)
{
    CImageIO& io = c.io;
    uint32_t mask = f.permission;
    io.U32(mask);
    f.permission = mask;
    Strip(c, f.permission);
    io.U32(f.baseJgHandle);
    io.U32(f.secondJgHandle);
    for (int32_t& w : f.designWord)
        io.I32(w);
    io.U32(f.cfgWord);
    for (int16_t& s : f.designShort)
        io.Word(s);
    if (io.Storing()) {
        // A plate handle that names no plate is dropped from the foot here.
        DeleteWhere(f.plankList, [&](uint32_t h) { return !c.tower.Plank.FromHandle(h); });
        // Counted after the deletion above, so that the count and the handles written agree.
        // Storing a foot can therefore shorten its list in the model.
        io.Count(f.plankList.GetNodeNum(), 0);
        for (uint32_t h : f.plankList)
            io.U32(h);
        return;
    }
    // Unlike a bent angle's segments, the plates are kept as bare handles and not looked up, so
    // they need not be in the tower yet.
    f.plankList.Empty();
    int32_t n = io.Count(0, kHandleBytes);
    for (int32_t i = 0; i < n; ++i)
        f.plankList.Append(uint32_t(io.ReadI32()));
}

void ExchangeSupplementPart(ImageContext& c, CSupplementPart& s)
{
    CImageIO& io = c.io;
    io.Byte(s.cMaterial);
    // This record exchanges no permission mask, unlike those of the nodes, bolts, angles and
    // plates.
    io.U32(s.cfgWord);
    io.I32(s.count);
    io.I32(s.iSeg);
    io.Dbl(s.length);
    io.Dbl(s.piece_weight);
    io.Text(s.sPartNo, sizeof s.sPartNo);
    Notes(c, s);
}

void ExchangeModule(ImageContext& c, CTowerModule& m)
{
    CImageIO& io = c.io;
    io.I32(m.number);
    io.Text(m.name, sizeof m.name);
    io.U32(m.cfgWord);
    // Both leg arrays are written without a count, so their lengths are part of the format and a
    // change of either breaks the exchange.
    for (int32_t& w : m.legSets)
        io.I32(w);
    for (int16_t& l : m.activeLegs)
        io.Word(l);
}
