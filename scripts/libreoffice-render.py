# Renders metafiles with LibreOffice's own graphic filters (not as a page): each FILE becomes OUTDIR/NAME.png
# at the metafile's natural size (96 per inch). Run by scripts/metafile-compare.sh with LibreOffice's python.
import os, subprocess, sys, time
import uno
from com.sun.star.beans import PropertyValue

def pv(name, value):
    p = PropertyValue(); p.Name = name; p.Value = value; return p

def main():
    pipe, outdir, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(100):
        try:
            ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe); break
        except Exception:
            time.sleep(0.2)
    else:
        sys.exit("LibreOffice did not start")
    gp = ctx.ServiceManager.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", ctx)
    for path in files:
        name = os.path.basename(path)
        try:
            g = gp.queryGraphic((pv("URL", uno.systemPathToFileUrl(os.path.abspath(path))),))
            size = g.Size100thMM
            w, h = round(size.Width / 2540 * 96), round(size.Height / 2540 * 96)
            if w <= 0 or h <= 0:
                px = g.SizePixel; w, h = px.Width, px.Height
            out = os.path.join(outdir, name + ".png")
            gp.storeGraphic(g, (pv("URL", uno.systemPathToFileUrl(os.path.abspath(out))), pv("MimeType", "image/png"),
                                pv("FilterData", (pv("PixelWidth", w), pv("PixelHeight", h)))))
            print("%s\t%d\t%d" % (name, w, h))
        except Exception as e:
            print("%s\t0\t0\t%s" % (name, str(e).splitlines()[0] if str(e) else type(e).__name__))
        sys.stdout.flush()

main()
