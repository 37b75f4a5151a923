"""Reads a drawing file with ezdxf, audits it and lists what it holds, one fact a line."""
import sys

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print("errors", len(auditor.errors))
    for error in auditor.errors:
        print("error", error.message)
    print("fixes", len(auditor.fixes))
    for fix in auditor.fixes:
        print("fix", fix.message)
    for layer in doc.layers:
        print("layer", layer.dxf.name, abs(layer.dxf.color), layer.dxf.linetype,
              int(layer.is_frozen()), int(layer.is_off()))
    for entity in doc.modelspace():
        print("entity", entity.dxftype(), entity.dxf.handle, entity.dxf.layer)
        if entity.dxftype() == "TEXT":
            print("text", entity.dxf.text)
        if entity.dxftype() == "MTEXT":
            print("mtext", entity.text)
        if entity.has_extension_dict:
            xdict = entity.get_extension_dict()
            for key, record in xdict.items():
                values = " ".join("%d:%s" % (tag.code, tag.value) for tag in record.tags)
                print("xrecord", entity.dxf.handle, key, values)
    for block in doc.blocks:
        print("block", block.name, len(block))


if __name__ == "__main__":
    main(sys.argv[1])
