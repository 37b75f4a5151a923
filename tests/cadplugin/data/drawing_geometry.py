"""Reads a drawing file with ezdxf and lists where its entities lie, one entity a line, fields
separated by tabs: kind, layer, then numbers, the text (or block name) last.

    LINE     layer x1 y1 x2 y2
    CIRCLE   layer x y r
    POINT    layer x y
    TEXT     layer x y height x0 y0 x1 y1 ax ay bx by cx cy dx dy text
                                                   (x, y: the insertion point; x0 … y1: its box; a … d:
                                                   the corners of its turned rectangle, in turn)
    MTEXT    layer x y height x0 y0 x1 y1 ax ay … dx dy text
    INSERT   layer x y scale rotation name
    HOLE     layer x y r name                      (a circle of an inserted block, as drawn)
    DIM      layer x1 y1 x2 y2 lx ly tx ty angle text  (extension line starts, the dimension line
                                                   point, the text's middle, the line's angle)
    DIMTEXT  layer x y height x0 y0 x1 y1 ax ay … dx dy text  (the text a dimension is drawn with,
                                                   after its DIM)
    POLYLINE layer x0 y0 x1 y1 vx vy …             (its box, then its vertices in order)

A text's box is estimated as the host paints it (its font's em is the text height / 0.72): a CJK
character 1.39 text heights wide, any other 0.75 of a height, times a text's width factor; lines of an
MTEXT stacked 1.74 heights apart.
"""
import math
import sys

import ezdxf


def advance(text):
    return sum(1.39 if ord(c) > 0x2e7f else 0.75 for c in text)


def text_box(x, y, height, width, lines, halign, valign, rotation=0.0):
    """halign 0 left 1 centre 2 right; valign 0 baseline/bottom 1 middle 2 top; rotation in
    degrees about (x, y): the box of the turned rectangle, then its corners in turn."""
    total = height * (1 + 1.74 * (lines - 1))
    u0 = -(width / 2 if halign == 1 else width if halign == 2 else 0)
    v0 = -(total / 2 if valign == 1 else total if valign == 2 else 0)
    a = math.radians(rotation)
    c, s = math.cos(a), math.sin(a)
    corners = []
    for u, v in ((u0, v0), (u0 + width, v0), (u0 + width, v0 + total), (u0, v0 + total)):
        corners += [x + u * c - v * s, y + u * s + v * c]
    xs, ys = corners[0::2], corners[1::2]
    return [min(xs), min(ys), max(xs), max(ys)] + corners


def fmt(values):
    return "\t".join("%.4f" % v for v in values)


def text_fields(e):
    """The numbers and the text of a TEXT or MTEXT row."""
    if e.dxftype() == "TEXT":
        h = e.dxf.height
        wf = e.dxf.get("width", 1.0)
        halign, valign = e.dxf.get("halign", 0), e.dxf.get("valign", 0)
        at = e.dxf.align_point if (halign or valign) and e.dxf.hasattr("align_point") else e.dxf.insert
        width = advance(e.dxf.text) * h * wf
        va = {0: 0, 1: 0, 2: 1, 3: 2}.get(valign, 0)
        box = text_box(at.x, at.y, h, width, 1, min(halign, 2) if halign < 3 else 1, va, e.dxf.get("rotation", 0.0))
        return [fmt([e.dxf.insert.x, e.dxf.insert.y, h] + box), e.dxf.text]
    h = e.dxf.char_height
    plain = e.plain_text()
    lines = plain.split("\n")
    width = max(advance(line) for line in lines) * h  # painted without the style's width factor
    ap = e.dxf.get("attachment_point", 1)
    halign, valign = (ap - 1) % 3, 2 - (ap - 1) // 3
    at = e.dxf.insert
    box = text_box(at.x, at.y, h, width, len(lines), halign, valign, e.dxf.get("rotation", 0.0))
    return [fmt([at.x, at.y, h] + box), plain.replace("\n", "\\P")]


def main(path):
    doc = ezdxf.readfile(path)
    out = []
    for e in doc.modelspace():
        kind, layer = e.dxftype(), e.dxf.layer
        if kind == "LINE":
            out.append(["LINE", layer, fmt([e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y])])
        elif kind == "CIRCLE":
            out.append(["CIRCLE", layer, fmt([e.dxf.center.x, e.dxf.center.y, e.dxf.radius])])
        elif kind == "POINT":
            out.append(["POINT", layer, fmt([e.dxf.location.x, e.dxf.location.y])])
        elif kind in ("TEXT", "MTEXT"):
            out.append([kind, layer] + text_fields(e))
        elif kind == "INSERT":
            out.append(["INSERT", layer, fmt([e.dxf.insert.x, e.dxf.insert.y, e.dxf.xscale, e.dxf.rotation]), e.dxf.name])
            for v in e.virtual_entities():
                if v.dxftype() == "CIRCLE":
                    out.append(["HOLE", layer, fmt([v.dxf.center.x, v.dxf.center.y, v.dxf.radius]), e.dxf.name])
        elif kind == "DIMENSION":
            p1, p2, d = e.dxf.defpoint2, e.dxf.defpoint3, e.dxf.defpoint
            t = e.dxf.get("text_midpoint", d)
            text = e.dxf.get("text", "")
            out.append(["DIM", layer, fmt([p1.x, p1.y, p2.x, p2.y, d.x, d.y, t.x, t.y, e.dxf.get("angle", 0.0)]), text])
            for v in e.virtual_entities():
                if v.dxftype() in ("TEXT", "MTEXT"):
                    out.append(["DIMTEXT", layer] + text_fields(v))
        elif kind == "LWPOLYLINE":
            pts = list(e.get_points("xy"))
            xs, ys = [p[0] for p in pts], [p[1] for p in pts]
            corners = [c for p in pts for c in p]
            out.append(["POLYLINE", layer, fmt([min(xs), min(ys), max(xs), max(ys)] + corners)])
    for row in out:
        print("\t".join(row))


if __name__ == "__main__":
    main(sys.argv[1])
