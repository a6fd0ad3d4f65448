#!/usr/bin/env python3
"""Generate the interface skin pictures (SVG) of Tarvik Velmora.

Writes resources/pictures/<Name>.svg for every picture of the skin, the
inventory resources/pictures/inventory.txt and the application icon
resources/icon/tkvelmora.svg.  Standard library only; run from anywhere:

    python3 tools/make-pictures.py

The SVGs stay within what QtSvg (SVG Tiny 1.2) renders: paths, basic
shapes, linear/radial gradients, opacity, transforms and text.  No clip
paths, masks, filters or patterns.
"""

import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PIC_DIR = os.path.join(ROOT, "resources", "pictures")
ICON_DIR = os.path.join(ROOT, "resources", "icon")

FONT = "Liberation Sans"  # QtSvg 6.4 takes font-family as one name; a list falls back to the default font

# Palette
INK = "#2E3A59"
INK_SOFT = "#4A5B7A"
SKY_TOP = "#F5FAFF"
SKY_BOT = "#DCEAF6"
WEB = "#93A9C4"
WEB_DARK = "#7E97B6"
CORAL = "#FF8A65"
CORAL_DARK = "#E8643F"
GOLD = "#F4B23E"
GOLD_DARK = "#D58E1E"
MINT = "#4DB6AC"
GREEN = "#5DAE63"
PURPLE = "#8C6CD0"
SHRED_BG = "#DDE5EF"    # flat zone of the build background under the shredder

KINDS = [
    # resource base, label, brick colour, dark edge
    ("Para", "Paragraph", "#4F8FD8", "#3A72B5"),
    ("Link", "Link", "#26A69A", "#1C847A"),
    ("Image", "Image", "#5DAE63", "#46904C"),
    ("Heading", "Heading", "#F29A38", "#CF7B1E"),
    ("Email", "E-mail", "#E86A92", "#C84E76"),
    ("Line", "Line", "#8C6CD0", "#6F50B2"),
]

# ---------------------------------------------------------------------------
# Picture assembly

PICTURES = []          # (name, w, h, svg text, comment)
_defs = {}


def grad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    """Register a linear gradient (bounding-box units); returns url()."""
    s = "".join('<stop offset="%g" stop-color="%s"%s/>' % (
        o, c, (' stop-opacity="%g"' % a) if a is not None else "")
        for o, c, a in [(t + (None,))[:3] for t in stops])
    _defs[gid] = ('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g">%s'
                  '</linearGradient>' % (gid, x1, y1, x2, y2, s))
    return "url(#%s)" % gid


def rgrad(gid, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join('<stop offset="%g" stop-color="%s"%s/>' % (
        o, c, (' stop-opacity="%g"' % a) if a is not None else "")
        for o, c, a in [(t + (None,))[:3] for t in stops])
    _defs[gid] = ('<radialGradient id="%s" cx="%g" cy="%g" r="%g">%s'
                  '</radialGradient>' % (gid, cx, cy, r, s))
    return "url(#%s)" % gid


def esc(t):
    return t.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def text(x, y, s, size, fill=INK, weight="bold", anchor="middle", extra=""):
    return ('<text x="%g" y="%g" font-family="%s" font-size="%g" '
            'font-weight="%s" fill="%s" text-anchor="%s"%s>%s</text>'
            % (x, y, FONT, size, weight, fill, anchor, extra, esc(s)))


def picture(name, w, h, body, comment=""):
    global _defs
    defs = "".join(_defs[k] for k in sorted(_defs))
    _defs = {}
    svg = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" '
           'baseProfile="tiny" width="%d" height="%d" viewBox="0 0 %d %d">\n'
           '%s%s\n</svg>\n' % (w, h, w, h,
                               ("<defs>%s</defs>\n" % defs) if defs else "",
                               body))
    PICTURES.append((name, w, h, svg, comment))


def g(body, tx=0, ty=0, s=1.0, rot=0, extra=""):
    t = []
    if tx or ty:
        t.append("translate(%g,%g)" % (tx, ty))
    if rot:
        t.append("rotate(%g)" % rot)
    if s != 1.0:
        t.append("scale(%g)" % s)
    tr = (' transform="%s"' % " ".join(t)) if t else ""
    return "<g%s%s>%s</g>" % (tr, extra, body)


def rrect(x, y, w, h, r, fill, stroke=None, sw=1, extra=""):
    st = (' stroke="%s" stroke-width="%g"' % (stroke, sw)) if stroke else ""
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" ry="%g" '
            'fill="%s"%s%s/>' % (x, y, w, h, r, r, fill, st, extra))


def circle(cx, cy, r, fill, stroke=None, sw=1, extra=""):
    st = (' stroke="%s" stroke-width="%g"' % (stroke, sw)) if stroke else ""
    return '<circle cx="%g" cy="%g" r="%g" fill="%s"%s%s/>' % (cx, cy, r, fill, st, extra)


def path(d, fill="none", stroke=None, sw=1, extra="", cap="round", join="round"):
    st = (' stroke="%s" stroke-width="%g" stroke-linecap="%s" stroke-linejoin="%s"'
          % (stroke, sw, cap, join)) if stroke else ""
    return '<path d="%s" fill="%s"%s%s/>' % (d, fill, st, extra)


def star(cx, cy, r, fill, points=4, inner=0.38, rot=0):
    pts = []
    for i in range(points * 2):
        a = math.radians(rot + i * 180.0 / points - 90)
        rr = r if i % 2 == 0 else r * inner
        pts.append("%.2f,%.2f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return '<polygon points="%s" fill="%s"/>' % (" ".join(pts), fill)


# ---------------------------------------------------------------------------
# The mascot: a small round spider who builds the web.  Drawn in a 64 x 59
# box facing right; facing left is the mirror image.

M_BODY = "#7467E0"
M_EDGE = "#3D3590"
M_BELLY = "#B7AEFF"
M_EYE = "#24204F"


def mascot(x, y, s=1.0, face="right", mood="walk"):
    gb = grad("mBody", [(0, "#9A8FF5"), (1, "#5A4CCB")], 0.2, 0, 0.8, 1)
    legs = []
    # back legs (left side when facing right)
    back = [((23, 33), (11, 20), (4, 31)),
            ((21, 37), (6, 31), (2, 45)),
            ((22, 41), (8, 43), (5, 56)),
            ((25, 45), (15, 50), (13, 57))]
    front = [((45, 33), (56, 19), (62, 29)),
             ((47, 37), (61, 31), (63, 44)),
             ((47, 41), (59, 43), (60, 56)),
             ((44, 45), (53, 51), (53, 57))]
    if mood == "cheer":
        front[0] = ((45, 31), (54, 14), (58, 4))
        back[0] = ((23, 31), (14, 14), (10, 4))
    for (sx, sy), (kx, ky), (fx, fy) in back + front:
        legs.append(path("M%g,%g Q%g,%g %g,%g" % (sx, sy, kx, ky, fx, fy),
                         stroke=M_EDGE, sw=3.0))
    body = [
        "".join(legs),
        '<ellipse cx="34" cy="34" rx="17" ry="16" fill="%s" stroke="%s" '
        'stroke-width="1.6"/>' % (gb, M_EDGE),
        '<ellipse cx="36" cy="42" rx="9" ry="5.5" fill="%s" opacity="0.55"/>' % M_BELLY,
        # little tuft
        path("M31,19 Q28,12 34,10", stroke=M_EDGE, sw=2.2),
        path("M35,18.5 Q36,13 40,12.5", stroke=M_EDGE, sw=2.0),
        # eyes
        '<ellipse cx="35.5" cy="29" rx="5.2" ry="6.2" fill="#FFFFFF" stroke="%s" stroke-width="1.1"/>' % M_EDGE,
        '<ellipse cx="46" cy="29" rx="5.2" ry="6.2" fill="#FFFFFF" stroke="%s" stroke-width="1.1"/>' % M_EDGE,
        circle(37.6, 30, 2.9, M_EYE), circle(48.1, 30, 2.9, M_EYE),
        circle(38.6, 28.6, 1.1, "#FFFFFF"), circle(49.1, 28.6, 1.1, "#FFFFFF"),
        circle(30.5, 37.5, 2.6, "#FF8FB1", extra=' opacity="0.85"'),
        circle(50.5, 37.5, 2.6, "#FF8FB1", extra=' opacity="0.85"'),
    ]
    if mood == "cheer":
        body.append(path("M38,37 Q43,45 48,37 Z", fill="#C2185B", stroke=M_EYE, sw=1.3))
    else:
        body.append(path("M38.5,37.5 Q43,41.5 47.5,37.5", stroke=M_EYE, sw=1.6))
    inner = "".join(body)
    if face == "left":
        return '<g transform="translate(%g,%g) scale(%g,%g)">%s</g>' % (x + 64 * s, y, -s, s, inner)
    return '<g transform="translate(%g,%g) scale(%g)">%s</g>' % (x, y, s, inner)


def party_hat(x, y, s=1.0):
    hat = grad("hat", [(0, "#FFD54F"), (1, "#FF8A65")])
    return g(path("M0,16 L9,0 L18,16 Z", fill=hat, stroke=CORAL_DARK, sw=1.2) +
             path("M3,11 L15,11", stroke="#FFFFFF", sw=1.6) +
             circle(9, 0, 2.6, "#F06292"), x, y, s)


# ---------------------------------------------------------------------------
# Small icons used on the toolbar and elsewhere (drawn around 0,0, ~28 px)

def icon_choose():
    return (rrect(-12, -11, 15, 20, 2.5, "#BBD7F2", "#5B7FA6", 1.4, ' transform="rotate(-12)"') +
            rrect(-5, -10, 16, 21, 2.5, "#FFFFFF", "#5B7FA6", 1.5) +
            rrect(-2.5, -7, 11, 4, 1, "#FF8A65") +
            path("M-2.5,0 L8.5,0 M-2.5,4 L8.5,4 M-2.5,8 L5,8", stroke="#8FA6C1", sw=1.4))


def icon_build():
    return (rrect(-12, 4, 24, 7, 2, "#4F8FD8", "#3A72B5", 1) +
            rrect(-9, -4, 24, 7, 2, "#F29A38", "#CF7B1E", 1) +
            rrect(-14, -12, 22, 7, 2, "#5DAE63", "#46904C", 1) +
            path("M13,-13 l0,6 M10,-10 l6,0", stroke="#FFB300", sw=1.8))


def icon_preview():
    return (path("M-14,0 Q0,-14 14,0 Q0,14 -14,0 Z", fill="#FFFFFF", stroke="#5B7FA6", sw=1.8) +
            circle(0, 0, 6, "#4F8FD8") + circle(0, 0, 2.6, INK) + circle(2, -2, 1.3, "#FFFFFF"))


def icon_send():
    return (path("M-13,1 L13,-11 L5,12 L0,4 Z", fill="#FFFFFF", stroke="#5B7FA6", sw=1.6) +
            path("M0,4 L13,-11", stroke="#5B7FA6", sw=1.3) +
            path("M0,4 L-1,10 L3,7", fill="#BBD7F2", stroke="#5B7FA6", sw=1.2) +
            path("M-13,9 l-3,0 M-11,13 l-4,0", stroke="#8FA6C1", sw=1.5))


def icon_done():
    return (circle(0, 0, 12, GREEN, "#46904C", 1.2) +
            path("M-6,0 L-1.5,5 L7,-5", stroke="#FFFFFF", sw=3.2))


def icon_handover():
    return (rrect(-14, -9, 13, 11, 2, "#FFFFFF", "#7E63B8", 1.4) +
            rrect(-14, -9, 13, 3, 1, "#B39DDB") +
            rrect(1, -3, 14, 14, 2, "#FFFFFF", "#7E63B8", 1.4) +
            rrect(1, -3, 14, 3.5, 1, "#8C6CD0") +
            path("M-7,5 Q-7,12 0,12", stroke="#FF8A65", sw=1.8) +
            path("M-3,9.5 L0.5,12 L-3,14.5", stroke="#FF8A65", sw=1.8))


# ---------------------------------------------------------------------------
# Toolbar (620 x 96)

TB_BOUNDS = [0, 122, 250, 378, 502, 620]
TB_CENTRES = [61, 192, 320, 446, 566]
TB_SLOTS = [24, 156, 284, 408, 532]          # mascot rest positions (top 12)
TB_HILITE = [(0, 146), (103, 170), (230, 170), (354, 170), (481, 140)]
TB_TOP, TB_BOT, TB_D = 6, 90, 16


def tb_chevron(i):
    xl = TB_BOUNDS[i] + (5 if i == 0 else 2)
    xr = TB_BOUNDS[i + 1] - (5 if i == 4 else 2)
    mid = (TB_TOP + TB_BOT) / 2.0
    if i == 0:
        d = "M%g,%g L%g,%g L%g,%g L%g,%g L%g,%g Z" % (
            xl, TB_TOP, xr, TB_TOP, xr + TB_D, mid, xr, TB_BOT, xl, TB_BOT)
    elif i == 4:
        d = "M%g,%g L%g,%g L%g,%g L%g,%g L%g,%g Z" % (
            xl, TB_TOP, xr, TB_TOP, xr, TB_BOT, xl, TB_BOT, xl + TB_D, mid)
    else:
        d = "M%g,%g L%g,%g L%g,%g L%g,%g L%g,%g L%g,%g Z" % (
            xl, TB_TOP, xr, TB_TOP, xr + TB_D, mid, xr, TB_BOT, xl, TB_BOT, xl + TB_D, mid)
    return d


def toolbar(tk4=False, hilite=None):
    out = []
    out.append('<rect x="0" y="0" width="620" height="96" fill="%s"/>' %
               grad("tbSky", [(0, "#F7FBFF"), (1, "#E1ECF7")]))
    # faint silk threads behind the steps
    out.append(path("M0,48 Q310,58 620,48", stroke="#C9D8E8", sw=1.2))
    labels = ["Choose", "Build Your Page", "Preview", "Send", "Done"]
    icons = [icon_choose, icon_build, icon_preview, icon_send, icon_done]
    if tk4:
        labels[3] = "To Tarvik 4"
        icons[3] = icon_handover
    n_fill = grad("tbStep", [(0, "#E8F1FA"), (1, "#C8DAEC")])
    p_fill = grad("tbStepP", [(0, "#F1EAFB"), (1, "#D6C8EF")])
    h_fill = grad("tbHi", [(0, "#FFB08F"), (1, "#FF7A55")])
    hp_fill = grad("tbHiP", [(0, "#C3AEEA"), (1, "#8E6FD0")])
    for i in range(5):
        pro = tk4 and i == 3
        hot = hilite == i
        if hot:
            fill, edge = (hp_fill, "#6F50B2") if pro else (h_fill, CORAL_DARK)
        else:
            fill, edge = (p_fill, "#A991D6") if pro else (n_fill, "#A3BAD3")
        d = tb_chevron(i)
        out.append(path(d, fill=fill, stroke=edge, sw=1.6))
        # soft top shine
        out.append(path(d, fill="none", stroke="#FFFFFF", sw=1.0,
                        extra=' opacity="0.6" transform="translate(0,1.2)"'))
        cx = TB_CENTRES[i]
        if hot:
            out.append(mascot(TB_SLOTS[i], 12))
            lab_fill = "#FFFFFF"
        else:
            out.append(circle(cx, 40, 21, "#FFFFFF", edge, 1.2, ' opacity="0.95"'))
            out.append(g(icons[i](), cx, 40))
            lab_fill = "#5E4A91" if pro else INK
        size = 12.5 if len(labels[i]) > 10 else 13.5
        if hot:
            out.append(text(cx, 84, labels[i], size, "#B4482A" if not pro else "#4E3590",
                            extra=' opacity="0.35" transform="translate(0.8,0.8)"'))
        out.append(text(cx, 84, labels[i], size, lab_fill))
    return "".join(out)


def make_toolbar():
    picture("Toolbar", 620, 96, toolbar(False), "toolbar, five steps")
    picture("TK4Toolbar", 620, 96, toolbar(True), "toolbar while the larger editor runs")
    for i, (left, width) in enumerate(TB_HILITE):
        body = g(toolbar(False, i), -left, 0)
        picture("Toolbutt%d" % (i + 1), width, 96, body, "highlight of step %d" % (i + 1))
    for i in (2, 3, 4):
        left, width = TB_HILITE[i]
        body = g(toolbar(True, i), -left, 0)
        picture("TK4Toolbutt%d" % (i + 1), width, 96, body)


def make_mascot():
    picture("WindyTav", 64, 59, mascot(0, 0), "mascot facing right (imgWindyTav)")
    picture("WindyTavB", 64, 59, mascot(0, 0, face="left"), "mascot facing left (imgWindyTavB)")


# ---------------------------------------------------------------------------
# Bricks, highlights and panel titles

def kind_glyph(base, col):
    """Glyph of a block kind, about 10 x 10 around 0,0."""
    if base == "Para":
        return path("M-4.5,-3.5 L4.5,-3.5 M-4.5,0 L4.5,0 M-4.5,3.5 L2,3.5", stroke=col, sw=1.8)
    if base == "Link":
        return (rrect(-5.8, -2.6, 6.5, 5.2, 2.6, "none", col, 1.7, ' transform="rotate(-35)"') +
                rrect(-0.7, -2.6, 6.5, 5.2, 2.6, "none", col, 1.7, ' transform="rotate(-35)"'))
    if base == "Image":
        return (path("M-5,4 L-1.5,-0.5 L1,2 L2.8,0.2 L5,4 Z", fill=col) +
                circle(2.6, -3.2, 1.6, col))
    if base == "Heading":
        return path("M-3.6,-4.5 L-3.6,4.5 M3.6,-4.5 L3.6,4.5 M-3.6,0 L3.6,0", stroke=col, sw=2.2)
    if base == "Email":
        return (rrect(-5, -3.6, 10, 7.2, 1.2, "none", col, 1.5) +
                path("M-5,-3.2 L0,0.8 L5,-3.2", stroke=col, sw=1.5))
    if base == "Line":
        return (path("M-5,0 L5,0", stroke=col, sw=2.6) +
                circle(-5, 0, 1.6, col) + circle(5, 0, 1.6, col))
    return ""


def brick(base, label, col, dark, hot=False):
    gid = base + ("BrH" if hot else "Br")
    if hot:
        fill = grad(gid, [(0, "#FFFFFF"), (0.12, col), (1, dark)])
    else:
        fill = grad(gid, [(0, col), (1, dark)])
    out = []
    if hot:
        out.append(rrect(0.5, 0.5, 94, 21, 6, fill, "#FFC933", 2.2))
        out.append(rrect(2.5, 2.5, 90, 17, 4.5, "none", "#FFFFFF", 1.0, ' opacity="0.8"'))
        out.append(path("M84,7 L89,11 L84,15 Z", fill="#FFE082"))
    else:
        out.append(rrect(0.5, 0.5, 94, 21, 6, fill, dark, 1.0))
        out.append(path("M6,2 L89,2", stroke="#FFFFFF", sw=1.0, extra=' opacity="0.45"'))
    out.append(circle(11.5, 11, 7.6, "#FFFFFF"))
    out.append(g(kind_glyph(base, dark), 11.5, 11))
    out.append(text(24, 15.3, label, 11.5, "#173052" if False else "#FFFFFF", anchor="start",
                    extra=' opacity="0.99"'))
    return "".join(out)


def title_tag(base, label, col, dark):
    fill = grad(base + "T", [(0, col), (1, dark)])
    out = [rrect(0.5, 0.5, 82, 15, 7.5, fill),
           circle(8.5, 8, 5.6, "#FFFFFF"),
           g(kind_glyph(base, dark), 8.5, 8, 0.8),
           text(17, 12, label, 10.5, "#FFFFFF", anchor="start")]
    return "".join(out)


def make_bricks():
    for base, label, col, dark in KINDS:
        picture(base, 95, 22, brick(base, label, col, dark), "brick")
    for base, label, col, dark in KINDS:
        picture(base + "_H", 95, 22, brick(base, label, col, dark, hot=True), "highlighted tile")
    for base, label, col, dark in KINDS:
        picture(base + "_T", 83, 16, title_tag(base, label, col, dark), "panel title")


# ---------------------------------------------------------------------------
# Build screen background and shredder

def make_page_back():
    out = ['<rect x="0" y="0" width="300" height="272" fill="%s"/>' %
           grad("pbBg", [(0, "#F3F7FB"), (1, "#E6EDF5")])]
    # palette tray with six wells
    out.append(rrect(-4, -4, 102, 140, 8, "#E1E9F3", "#C3D1E2", 1))
    for k, top in enumerate((1, 23, 45, 67, 89, 111)):
        out.append(rrect(1.5, top + 0.5, 93, 21, 6, "#D2DDEA", "#B9C8DA", 1))
        out.append(circle(11.5, top + 11, 7.6, KINDS[k][2], extra=' opacity="0.35"'))
    # a little web in the free corner of the palette
    out.append(g(web(0, 0, 30, 10, 8, (0.35, 0.65, 1.0), "#C3D1E2", False, 1.0).replace(WEB_DARK, "#B9C8DA"),
                 150, 236))
    # hint: drag across
    out.append(path("M64,160 C100,190 140,120 182,150", stroke="#A9BCD3", sw=2.2,
                    extra=' stroke-dasharray="4,5"'))
    out.append(path("M175,143 L184,151 L173,156", stroke="#A9BCD3", sw=2.2))
    out.append(g(
        path("M-6,4 L-6,-5 Q-6,-7 -4,-7 Q-2,-7 -2,-5 L-2,-1 L-2,-9 Q-2,-11 0,-11 Q2,-11 2,-9 "
             "L2,-1 L2,-7 Q2,-9 4,-9 Q6,-9 6,-7 L6,-1 L6,-5 Q6,-7 8,-7 Q10,-7 10,-5 L10,4 "
             "Q10,12 2,12 Q-4,12 -6,4 Z", fill="#FFFFFF", stroke="#A9BCD3", sw=1.5), 52, 170))
    # the column: eight rows and the place below them
    out.append(rrect(195, -4, 109, 280, 8, "#DCE7F3", "#C3D1E2", 1))
    for r in range(8):
        top = 1 + 31 * r
        out.append(rrect(199.5, top + 0.5, 94, 21, 6, "#F7FAFD", "#B7C7DA", 1.1,
                         ' stroke-dasharray="3,3"'))
        out.append(text(287, top + 15, str(r + 1), 9, "#B7C7DA", anchor="end"))
    out.append(path("M246,256 l0,10 M241,261 l10,0", stroke="#B7C7DA", sw=2))
    # shredder zone (flat, the shredder pictures are drawn on it)
    out.append(path("M0,236 L90,236 Q98,236 98,244 L98,272 L0,272 Z", fill=SHRED_BG))
    picture("Page_Back", 300, 272, "".join(out), "build screen background, opaque; flat %s under the shredder" % SHRED_BG)


def shredder_body(ox, oy, shake=0, led="#8BC34A", teeth=0):
    """Shredder machine; (ox, oy) = top left of the 76 x 20 body."""
    bx = ox + shake
    body = grad("shBody", [(0, "#8E9CB3"), (1, "#66758F")])
    out = [rrect(bx, oy, 76, 24, 6, body, "#55627A", 1.2),
           rrect(bx + 5, oy - 2, 66, 6, 3, "#4A566C"),
           rrect(bx + 9, oy - 0.5, 58, 2, 1, "#20283A")]
    # teeth along the slot
    for k in range(9):
        x = bx + 11 + k * 6.5 + teeth
        out.append(path("M%g,%g l2.5,3 l2.5,-3" % (x, oy + 3.5), stroke="#D7DEE8", sw=1.2))
    out.append(rrect(bx + 8, oy + 10, 46, 5, 2.5, "#FF8A65"))
    out.append(circle(bx + 64, oy + 13, 3, led, "#3E4A5E", 0.8))
    return "".join(out)


def make_shredder():
    # idle: abs x -10..86, y 248..272 ; body at abs (9, 252)
    back = ['<rect x="0" y="0" width="96" height="24" fill="%s"/>' % SHRED_BG,
            shredder_body(19, 5)]
    picture("Page_BuzzBack", 96, 24, "".join(back), "idle shredder, opaque over the flat zone of Page_Back")
    # frames: abs x 7..85, y 238..272 ; body at abs (9, 252) -> local (2, 14)
    confetti = ["#4F8FD8", "#F29A38", "#5DAE63", "#E86A92", "#26A69A", "#8C6CD0", "#FFD54F"]
    for f in range(8):
        out = ['<rect x="0" y="0" width="78" height="34" fill="%s"/>' % SHRED_BG]
        shake = [0, 1, -1, 1, -1, 1, 0, 0][f]
        # sheet sinking into the slot (frames 0-3)
        if f < 4:
            depth = [0, 4, 8, 11][f]
            top = 1 + depth
            h = max(12 - depth, 1)
            out.append(rrect(20 + shake, top, 38, h + 1, 2, "#FFFFFF", "#9AAEC6", 1))
            if h > 5:
                out.append(path("M24,%g l26,0" % (top + 4), stroke="#C5D3E3", sw=1.3))
        # paper strips flying out of the slot (frames 2-7)
        if f >= 2:
            n = [0, 0, 4, 7, 9, 8, 5, 3][f]
            for k in range(n):
                a = (k * 47 + f * 31) % 360
                rad = 5 + ((k * 13 + f * 7) % 9) + (f - 2) * 1.5
                cx = 39 + math.cos(math.radians(a)) * rad * 1.9
                cy = 9 - abs(math.sin(math.radians(a))) * rad * 0.55 + (f - 4) * 0.6
                col = confetti[(k + f) % len(confetti)]
                out.append(rrect(cx - 1.2, cy - 2.5, 2.4, 5, 1, col,
                                 extra=' transform="rotate(%d,%g,%g)"' % ((a * 3) % 180, cx, cy)))
        if 2 <= f <= 5:
            out.append(path("M12,6 l-5,-3 M66,6 l5,-3 M10,11 l-6,0 M68,11 l6,0",
                            stroke="#9AAEC6", sw=1.4))
        led = "#FF7043" if f % 2 == 0 else "#FFCA28"
        out.append(shredder_body(2, 14, shake, led if f < 7 else "#8BC34A", teeth=(f % 3) * 2))
        picture("Page_Buzz%d" % (f + 1), 78, 34, "".join(out), "shredder frame")


# ---------------------------------------------------------------------------
# Send screen: web, magnifier, arrows, page, partner pages, animations

WEB_C = (210, 102)
WEB_R = 98
LENS_R = 46


def sky(w, h, gid="sky"):
    return '<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (
        w, h, grad(gid, [(0, SKY_TOP), (1, SKY_BOT)]))


def web(cx, cy, R, angle=0, spokes=12, rings=(0.17, 0.31, 0.45, 0.59, 0.73, 0.87, 1.0),
        col=WEB, dew=True, sw=1.3):
    out = []
    ang = [math.radians(angle + i * 360.0 / spokes - 90) for i in range(spokes)]
    for a in ang:
        out.append(path("M%.2f,%.2f L%.2f,%.2f" % (cx, cy, cx + R * math.cos(a), cy + R * math.sin(a)),
                        stroke=WEB_DARK, sw=sw + 0.3))
    for rf in rings:
        r = R * rf
        d = []
        for i in range(spokes):
            a0, a1 = ang[i], ang[(i + 1) % spokes]
            p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
            p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
            am = (a0 + a1) / 2 if i < spokes - 1 else a0 + math.pi / spokes
            cm = (cx + r * 0.9 * math.cos(am), cy + r * 0.9 * math.sin(am))
            if i == 0:
                d.append("M%.2f,%.2f" % p0)
            d.append("Q%.2f,%.2f %.2f,%.2f" % (cm[0], cm[1], p1[0], p1[1]))
        out.append(path(" ".join(d) + " Z", stroke=col, sw=sw))
    if dew:
        for i, rf in ((1, 0.87), (4, 0.59), (7, 0.73), (10, 1.0), (2, 0.45), (8, 0.31)):
            a = ang[i] + math.radians(4)
            x, y = cx + R * rf * 0.97 * math.cos(a), cy + R * rf * 0.97 * math.sin(a)
            out.append(circle(x, y, 2.2, "#E1F3FF", "#9CC3E4", 0.8))
            out.append(circle(x - 0.7, y - 0.7, 0.7, "#FFFFFF"))
    out.append(circle(cx, cy, 3, WEB_DARK))
    return "".join(out)


def magnifier(cx, cy, empty_glint=True):
    ring = grad("magRing", [(0, "#FFD27A"), (1, GOLD_DARK)])
    handle = grad("magHandle", [(0, "#A1887F"), (1, "#6D4C41")], 0, 0, 1, 1)
    lens = rgrad("magLens", [(0, "#FFFFFF", 0.80), (0.8, "#EAF6FF", 0.65), (1, "#CFE6FA", 0.7)], 0.4, 0.35, 0.7)
    a = math.radians(45)
    hx0, hy0 = cx + (LENS_R + 5) * math.cos(a), cy + (LENS_R + 5) * math.sin(a)
    hx1, hy1 = cx + (LENS_R + 52) * math.cos(a), cy + (LENS_R + 52) * math.sin(a)
    out = [path("M%.1f,%.1f L%.1f,%.1f" % (hx0 + 2, hy0 + 3, hx1 + 2, hy1 + 3), stroke="#000000",
                sw=12, extra=' opacity="0.10"'),
           path("M%.1f,%.1f L%.1f,%.1f" % (hx0, hy0, hx1, hy1), stroke=handle, sw=11),
           path("M%.1f,%.1f L%.1f,%.1f" % (hx0, hy0, hx0 + 9 * math.cos(a), hy0 + 9 * math.sin(a)),
                stroke=GOLD_DARK, sw=13, cap="butt"),
           circle(cx, cy, LENS_R, lens),
           circle(cx, cy, LENS_R + 3.5, "none", ring, 7),
           circle(cx, cy, LENS_R, "none", "#B57614", 1),
           circle(cx, cy, LENS_R + 7, "none", "#FFFFFF", 1, ' opacity="0.6"')]
    if empty_glint:
        out.append(path("M%g,%g A%g,%g 0 0,1 %g,%g" % (cx - 32, cy - 14, 35, 35, cx - 12, cy - 33),
                        stroke="#FFFFFF", sw=4, extra=' opacity="0.85"'))
    return "".join(out)


def web_scene(angle):
    cx, cy = WEB_C
    out = [sky(420, 210, "webSky")]
    # soft clouds outside the turning part
    for (x, y, s) in ((26, 176, 1.0), (392, 188, 0.9), (40, 92, 0.6), (384, 110, 0.65)):
        out.append(g(circle(0, 0, 13, "#FFFFFF", extra=' opacity="0.8"') +
                     circle(14, 3, 10, "#FFFFFF", extra=' opacity="0.8"') +
                     circle(-14, 4, 9, "#FFFFFF", extra=' opacity="0.8"') +
                     rrect(-22, 4, 46, 10, 5, "#FFFFFF", extra=' opacity="0.8"'), x, y, s))
    out.append(circle(cx, cy, WEB_R + 4, "#FFFFFF", extra=' opacity="0.35"'))
    out.append(web(cx, cy, WEB_R, angle))
    # the builder resting on the web
    out.append(mascot(cx - 86, cy + 36, 0.55, "right"))
    out.append(magnifier(cx, cy))
    return "".join(out)


def arrow_button(w, h, left, down):
    cx, cy, r = w / 2.0, h / 2.0 - 1, min(w, h) / 2.0 - 4
    top = "#7FD6CB" if not down else "#3FA396"
    bot = "#2C9C8F" if not down else "#1F7A70"
    fill = grad("arBtn", [(0, top), (1, bot)])
    out = [circle(cx + 1, cy + 2.5, r, "#000000", extra=' opacity="0.12"'),
           circle(cx, cy, r, fill, "#1F7A70", 1.4)]
    if not down:
        out.append(path("M%g,%g A%g,%g 0 0,1 %g,%g" % (cx - r * 0.7, cy - r * 0.35, r * 0.8, r * 0.8,
                                                      cx + r * 0.2, cy - r * 0.78),
                        stroke="#FFFFFF", sw=2.2, extra=' opacity="0.55"'))
    off = 0.8 if down else 0
    rr = r * 0.52
    a0, a1 = math.radians(150), math.radians(20)     # clockwise over the top
    p0 = (cx + rr * math.cos(a0), cy + rr * math.sin(a0))
    p1 = (cx + rr * math.cos(a1), cy + rr * math.sin(a1))
    tx, ty = -math.sin(a1), math.cos(a1)              # direction of travel at the end
    nx, ny = math.cos(a1), math.sin(a1)
    tip = (p1[0] + tx * 7, p1[1] + ty * 7)
    b1 = (p1[0] - tx * 2 + nx * 7, p1[1] - ty * 2 + ny * 7)
    b2 = (p1[0] - tx * 2 - nx * 7, p1[1] - ty * 2 - ny * 7)
    glyph = (path("M%.2f,%.2f A%.2f,%.2f 0 1,1 %.2f,%.2f" % (p0[0], p0[1], rr, rr, p1[0], p1[1]),
                  stroke="#FFFFFF", sw=5, cap="round") +
             path("M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z" % (tip + b1 + b2), fill="#FFFFFF",
                  stroke="#FFFFFF", sw=1.5))
    shadow = glyph.replace("#FFFFFF", "#1F7A70")
    mirror = ' transform="translate(%g,%g) scale(-1,1)"' % (2 * cx + off, off) if left else \
        ' transform="translate(%g,%g)"' % (off, off)
    out.append('<g%s opacity="0.35"><g transform="translate(0,1.2)">%s</g></g>' % (mirror, shadow))
    out.append('<g%s>%s</g>' % (mirror, glyph))
    return "".join(out)


def page_sheet(w, h, flash=False):
    """The user's page as a sheet of paper filling a w x h box."""
    x0, y0, x1, y1 = 5, 4, w - 5, h - 5
    fold = 14
    outline = "M%g,%g L%g,%g L%g,%g L%g,%g L%g,%g Z" % (x0 + 3, y0, x1 - fold, y0, x1, y0 + fold,
                                                       x1, y1, x0 + 3, y1)
    out = [path(outline, fill="#000000", extra=' opacity="0.13" transform="translate(2,3)"')]
    if flash:
        out.append(path(outline, fill=grad("pgF", [(0, "#FFFDF0"), (1, "#FFE9A8")]),
                        stroke="#F0A500", sw=2.2))
    else:
        out.append(path(outline, fill=grad("pgN", [(0, "#FFFFFF"), (1, "#EEF3F9")]),
                        stroke="#7D93B0", sw=2.2))
    out.append(path("M%g,%g L%g,%g L%g,%g Z" % (x1 - fold, y0, x1 - fold, y0 + fold, x1, y0 + fold),
                    fill="#D5DFEB" if not flash else "#FFD77A",
                    stroke="#7D93B0" if not flash else "#F0A500", sw=1.2))
    iw = x1 - x0 - 12
    out.append(rrect(x0 + 6, y0 + 7, iw - fold + 4, 7, 2, CORAL))
    out.append(rrect(x0 + 6, y0 + 19, iw, 22, 2, "#BFE3F7" if not flash else "#FFE08A"))
    out.append(path("M%g,%g l9,-10 l7,6 l5,-4 l9,8 Z" % (x0 + 8, y0 + 40), fill=GREEN))
    out.append(circle(x0 + iw - 4, y0 + 25, 3.2, GOLD))
    for k in range(4):
        ln = iw if k % 2 == 0 else iw - 12
        out.append(path("M%g,%g l%g,0" % (x0 + 6, y0 + 48 + k * 6, ln), stroke="#A9BBD1", sw=2))
    # upload badge
    bc = (w / 2.0, y1 - 13)
    out.append(circle(bc[0], bc[1], 9.5, MINT if not flash else CORAL, "#FFFFFF", 2))
    out.append(path("M%g,%g l0,-9 M%g,%g l4.5,-4.5 l4.5,4.5" % (bc[0], bc[1] + 5, bc[0] - 4.5, bc[1] - 0.5),
                    stroke="#FFFFFF", sw=2.4))
    if flash:
        out.append(star(x0 + 9, y1 - 9, 6, "#FFB300"))
        out.append(star(x1 - 8, y1 - 24, 4.5, "#FFB300"))
        out.append(star(x1 - 9, y0 + 30, 3.5, "#FFFFFF"))
    return "".join(out)


def small_page(w, h, col=CORAL, tilt=0):
    """A simple page symbol of w x h centred on 0,0 (for the flight)."""
    x0, y0 = -w / 2.0, -h / 2.0
    fold = w * 0.22
    d = "M%g,%g L%g,%g L%g,%g L%g,%g L%g,%g Z" % (x0, y0, -x0 - fold, y0, -x0, y0 + fold, -x0, -y0, x0, -y0)
    body = [path(d, fill="#FFFFFF", stroke="#7D93B0", sw=max(0.8, w / 40.0)),
            rrect(x0 + w * 0.12, y0 + h * 0.1, w * 0.5, h * 0.09, h * 0.03, col),
            rrect(x0 + w * 0.12, y0 + h * 0.26, w * 0.76, h * 0.26, h * 0.03, "#BFE3F7")]
    for k in range(3):
        body.append(path("M%g,%g l%g,0" % (x0 + w * 0.12, y0 + h * (0.62 + k * 0.11), w * 0.7),
                         stroke="#A9BBD1", sw=max(0.8, h / 40.0)))
    return g("".join(body), rot=tilt)


def make_send():
    picture("Web_Back", 420, 210, web_scene(0), "web with the magnifier; lens centre 210,102, radius 46")
    for k in range(1, 5):
        body = g(web_scene(k * 6), -72, 0)
        picture("Web_Rotate%d" % k, 276, 210, body, "web turned by %d degrees, drawn at 72,0" % (k * 6))
    picture("Web_LeftUp", 51, 54, arrow_button(51, 54, True, False), "rotate-left arrow")
    picture("Web_LeftDn", 51, 54, arrow_button(51, 54, True, True), "rotate-left arrow, pressed")
    picture("Web_RightUp", 53, 55, arrow_button(53, 55, False, False), "rotate-right arrow")
    picture("Web_RightDn", 53, 55, arrow_button(53, 55, False, True), "rotate-right arrow, pressed")
    picture("Web_Page", 71, 93, page_sheet(71, 93), "the page to click")
    picture("Web_PageFlash", 71, 93, page_sheet(71, 93, True), "the page, flash phase")

    # partner pages under the glass
    q = ['<rect x="0" y="0" width="70" height="41" fill="#FFFFFF"/>',
         '<rect x="0" y="0" width="70" height="7" fill="%s"/>' % grad("qBar", [(0, "#5C6BC0"), (1, "#3F51B5")], 0, 0, 1, 0),
         circle(4, 3.5, 1.3, "#FFFFFF"), circle(8, 3.5, 1.3, "#FFFFFF", extra=' opacity="0.7"'),
         g(quorvin_mark(), 11, 22, 0.45),
         text(22, 26, "Quorvin", 12, "#3F51B5", anchor="start"),
         path("M24,32 l40,0", stroke="#C5CAE9", sw=2),
         path("M24,36.5 l30,0", stroke="#C5CAE9", sw=2),
         '<rect x="0.5" y="0.5" width="69" height="40" fill="none" stroke="#9FA8DA"/>']
    picture("Web_Quor", 70, 41, "".join(q), "maker's page")
    p = ['<rect x="0" y="0" width="70" height="12" fill="%s"/>' % grad("pBar", [(0, "#0288D1"), (1, "#26C6DA")], 0, 0, 1, 0),
         star(7, 6, 4.5, "#FFEB3B", 5, 0.45),
         text(39, 9.6, "PALVANE", 9.5, "#FFFFFF")]
    picture("Web_Palv", 70, 12, "".join(p), "partner A's page")
    o = ['<rect x="0" y="0" width="68" height="49" fill="%s"/>' % grad("oBg", [(0, "#FFF8E1"), (1, "#FFE0B2")]),
         '<rect x="0" y="0" width="68" height="8" fill="#FB8C00"/>',
         g(path("M-9,4 Q-2,-12 10,-6 Q4,-4 6,2 Q1,8 -9,4 Z", fill="#FB8C00") +
           circle(4, -6, 1.3, "#FFFFFF") + path("M-9,4 L-14,9", stroke="#FB8C00", sw=2), 17, 26),
         text(45, 31, "Orlet", 13, "#E65100"),
         path("M8,40 l52,0", stroke="#FFCC80", sw=2.2),
         path("M8,44.5 l36,0", stroke="#FFCC80", sw=2.2),
         '<rect x="0.5" y="0.5" width="67" height="48" fill="none" stroke="#FFB74D"/>']
    picture("Web_Orlet", 68, 49, "".join(o), "partner B's page")
    v = ['<rect x="0" y="0" width="70" height="25" fill="%s"/>' % grad("vBg", [(0, "#E8F5E9"), (1, "#C8E6C9")]),
         path("M3,20 L9,11 L12,15 L16,7 L24,20 Z", fill="#43A047"),
         path("M14.5,10 L16,7 L17.6,10.4 Z", fill="#FFFFFF"),
         text(47, 16.5, "Venmire", 10.5, "#2E7D32"),
         '<rect x="0.5" y="0.5" width="69" height="24" fill="none" stroke="#81C784"/>']
    picture("Web_Venm", 70, 25, "".join(v), "partner C's page")
    y = ['<rect x="0" y="0" width="50" height="50" fill="#FFFFFF"/>',
         '<rect x="0" y="0" width="50" height="9" fill="%s"/>' % grad("yBar", [(0, "#FF8A65"), (1, "#FFB74D")], 0, 0, 1, 0),
         circle(4.5, 4.5, 1.4, "#FFFFFF"),
         rrect(6, 13, 38, 4, 2, "#4F8FD8"),
         rrect(6, 21, 17, 15, 2, "#BFE3F7"),
         path("M7,35 l5,-6 l4,4 l3,-2 l4,4 Z", fill=GREEN),
         path("M27,23 l17,0 M27,28 l17,0 M27,33 l12,0 M6,41 l38,0 M6,45.5 l28,0",
              stroke="#A9BBD1", sw=2),
         star(42, 17.5, 0.1, "#FFFFFF"),
         '<rect x="0.5" y="0.5" width="49" height="49" fill="none" stroke="#FF8A65"/>']
    picture("Web_Your", 50, 50, "".join(y), "the user's uploaded page")

    # flight of the page into the web (positions of the frames are fixed by the screen)
    frames = [
        # (x, y, w, h, centre x, centre y (web canvas), page scale, tilt)
        (297, 32, 116, 175, 356, 160, 1.0, -4),
        (312, 81, 80, 95, 352, 128, 0.85, -7),
        (309, 81, 72, 84, 345, 122, 0.72, -10),
        (308, 80, 64, 72, 338, 116, 0.60, -14),
        (290, 80, 64, 64, 322, 112, 0.50, -16),
        (274, 79, 64, 56, 305, 108, 0.42, -18),
        (271, 79, 56, 50, 290, 104, 0.34, -20),
        (250, 80, 56, 44, 272, 102, 0.26, -22),
        (209, 72, 56, 56, 237, 100, 0.0, 0),
    ]
    for n, (fx, fy, fw, fh, pcx, pcy, sc, tilt) in enumerate(frames):
        lx, ly = pcx - fx, pcy - fy
        out = []
        if n == 0:
            # lift-off burst around the page at rest
            for k in range(10):
                a = math.radians(-90 + (k - 4.5) * 22)
                r0, r1 = 52, 66
                out.append(path("M%.1f,%.1f L%.1f,%.1f" % (lx + r0 * math.cos(a) * 0.85, ly - 10 + r0 * math.sin(a),
                                                       lx + r1 * math.cos(a) * 0.85, ly - 10 + r1 * math.sin(a)),
                                stroke=GOLD, sw=3))
            out.append(g(page_sheet(71, 93, True), lx - 35.5, ly - 46.5 - 6, rot=0))
        elif sc > 0:
            pw, ph = 71 * sc, 93 * sc
            # motion trail back towards where the page came from
            for k in range(3):
                off = (k + 1) * 7
                out.append(path("M%.1f,%.1f l%.1f,%.1f" % (lx + pw * 0.45 + off * 0.4, ly - ph * 0.25 + k * ph * 0.25,
                                                       min(10 + k * 3, fw - lx - pw * 0.45 - off * 0.4 - 1), 5),
                                stroke="#8FB8DE", sw=2.2, extra=' opacity="0.8"'))
            out.append(g(small_page(pw, ph, CORAL, tilt), lx, ly))
        else:
            # the page vanishes into the web in a sparkle
            out.append(circle(lx, ly, 14, rgrad("spark", [(0, "#FFFFFF", 0.95), (1, "#FFF59D", 0.0)])))
            out.append(star(lx, ly, 16, GOLD, 4, 0.28))
            out.append(star(lx, ly, 9, "#FFFFFF", 4, 0.3, 45))
            out.append(star(lx - 16, ly - 15, 5, "#FFB300"))
            out.append(star(lx + 15, ly + 14, 4, "#FFB300"))
            out.append(star(lx + 17, ly - 12, 3.5, "#FF8A65"))
            out.append(star(lx - 14, ly + 16, 3, "#4DB6AC"))
        picture("Web_Upload%d" % (n + 1), fw, fh, "".join(out),
                "upload flight frame %d, transparent, drawn at %d,%d of the Send panel" % (n + 1, fx + 192, fy + 70))


def quorvin_mark():
    """The maker's mark: a rounded square with a web swirl (about 40 x 40 around 0,0)."""
    fill = grad("qMark", [(0, "#7986CB"), (1, "#3949AB")])
    return (rrect(-20, -20, 40, 40, 10, fill) +
            web(0, 0, 14, 0, 8, (0.45, 0.8), "#FFFFFF", False, 1.6).replace(WEB_DARK, "#E8EAF6") +
            path("M9,9 L17,17", stroke="#FFD54F", sw=4.5))


# ---------------------------------------------------------------------------
# Main window and dialogs

def make_misc():
    # Logo (bottom strip of the main window)
    out = [g(quorvin_mark(), 14, 19, 0.62),
           text(29, 21, "Quorvin", 14.5, "#3F51B5", anchor="start"),
           text(30, 31, "web software", 7.5, "#7986CB", "normal", anchor="start")]
    picture("Logo", 86, 38, "".join(out), "maker's logo, transparent")

    # Choose screen: invitation to click a page
    out = [path("M6,28 L32,6 L32,18 L72,18 Q77,18 77,23 L77,33 Q77,38 72,38 L32,38 L32,50 Z",
                fill=grad("pvArrow", [(0, "#FFB08F"), (1, "#FF7A55")]), stroke=CORAL_DARK, sw=1.5),
           path("M36,23 L70,23", stroke="#FFFFFF", sw=2, extra=' opacity="0.55"'),
           text(41.5, 67, "Click a page", 11, INK),
           text(41.5, 80, "to see its", 11, INK),
           text(41.5, 93, "preview", 11, INK)]
    picture("Preview", 83, 98, "".join(out), "Choose screen invitation, transparent")

    # preview size button
    def sizebtn(expand, state):
        if state == "dis":
            fill = grad("sbD", [(0, "#F1F3F6"), (1, "#E1E5EA")])
            edge, ink = "#C3CAD3", "#B2BAC5"
        elif state == "dn":
            fill = grad("sbP", [(0, "#A9C7E6"), (1, "#CFE0F2")])
            edge, ink = "#5B7FA6", INK
        else:
            fill = grad("sbU", [(0, "#FFFFFF"), (1, "#CFE0F2")])
            edge, ink = "#7D93B0", "#3A72B5"
        o = 0.8 if state == "dn" else 0
        out = [rrect(0.5, 0.5, 53, 19, 4.5, fill, edge, 1)]
        if state == "dn":
            out.append(path("M3,2.5 L51,2.5", stroke="#5B7FA6", sw=1, extra=' opacity="0.5"'))
        cx, cy = 27 + o, 10 + o
        out.append(rrect(cx - 10, cy - 6, 20, 12, 1.5, "#FFFFFF" if state != "dis" else "#F4F6F8", ink, 1.3))
        if expand:
            d = ("M%g,%g l0,-3.5 l3.5,0 M%g,%g l0,-3.5 l-3.5,0 M%g,%g l0,3.5 l3.5,0 M%g,%g l0,3.5 l-3.5,0"
                 % (cx - 13, cy - 5, cx + 13, cy - 5, cx - 13, cy + 5, cx + 13, cy + 5))
            out.append(path(d, stroke=ink, sw=1.6))
            out.append(rrect(cx - 7, cy - 3, 14, 6, 1, ink if state != "dis" else "#D5DAE1"))
        else:
            out.append(rrect(cx - 4.5, cy - 2.5, 9, 5, 1, ink if state != "dis" else "#D5DAE1"))
            d = ("M%g,%g l3,3 M%g,%g l-3,3 M%g,%g l3,-3 M%g,%g l-3,-3"
                 % (cx - 15, cy - 6, cx + 15, cy - 6, cx - 15, cy + 6, cx + 15, cy + 6))
            out.append(path(d, stroke=ink, sw=1.6))
        return "".join(out)
    picture("Max_Up", 54, 20, sizebtn(True, "up"), "preview size button: to full size")
    picture("Max_Dn", 54, 20, sizebtn(True, "dn"), "pressed")
    picture("Max_Dis", 54, 20, sizebtn(True, "dis"), "disabled")
    picture("Min_Up", 54, 20, sizebtn(False, "up"), "preview size button: back to normal size")
    picture("Min_Dn", 54, 20, sizebtn(False, "dn"), "pressed")

    # Splash / About background
    out = [sky(471, 285, "spSky"),
           circle(120, 150, 128, "#FFFFFF", extra=' opacity="0.45"'),
           web(120, 150, 120, 8, 14, (0.16, 0.3, 0.44, 0.58, 0.72, 0.86, 1.0)),
           path("M124,0 L124,120", stroke=WEB_DARK, sw=1.6),
           mascot(78, 106, 1.35, "right", "cheer"),
           '<rect x="0" y="250" width="471" height="35" fill="#FFFFFF" opacity="0.6"/>',
           path("M0,250 L471,250", stroke="#C9D8E8", sw=1),
           text(342, 104, "Tarvik", 40, "#3D3590"),
           text(342, 140, "Velmora", 40, "#FF7A55"),
           path("M262,150 L422,150", stroke="#C9D8E8", sw=1.2),
           text(342, 196, "the easy way to the Web!", 14, INK_SOFT, "normal")]
    for (x, y, r, c) in ((252, 54, 5, GOLD), (440, 76, 4, MINT), (268, 220, 4, CORAL), (446, 206, 6, "#B39DDB"),
                         (230, 170, 3.5, "#4F8FD8")):
        out.append(star(x, y, r * 1.6, c))
    picture("SPLASH_BACK", 471, 285, "".join(out), "splash and About background, opaque")

    # hidden greeting picture
    out = [rrect(0, 0, 241, 184, 12, grad("vbBg", [(0, "#FFF3E0"), (1, "#FFE0B2")])),
           circle(120, 96, 74, rgrad("vbGlow", [(0, "#FFFFFF", 0.9), (1, "#FFFFFF", 0.0)]))]
    conf = ["#4F8FD8", "#F29A38", "#5DAE63", "#E86A92", "#26A69A", "#8C6CD0", "#FFD54F", "#FF7043"]
    for k in range(46):
        x = (k * 53 + 17) % 231 + 5
        yv = (k * 37 + 11) % 170 + 6
        if 70 < x < 170 and 40 < yv < 170:
            continue
        out.append(rrect(x, yv, 4, 8, 1.5, conf[k % len(conf)],
                         extra=' transform="rotate(%d,%d,%d)"' % ((k * 41) % 180, x + 2, yv + 4)))
    out.append(rrect(78, 120, 86, 44, 8, grad("podium", [(0, "#FFE082"), (1, GOLD)]), GOLD_DARK, 1.5))
    out.append(path("M84,124 L158,124", stroke="#FFFFFF", sw=1.5, extra=' opacity="0.6"'))
    out.append(star(121, 145, 13, "#FFFFFF", 5, 0.45))
    out.append(mascot(65, 22, 1.75, "right", "cheer"))
    out.append(party_hat(112, 10, 1.5))
    for (x, y, r) in ((40, 40, 9), (205, 48, 8), (30, 150, 6), (212, 150, 7)):
        out.append(star(x, y, r, GOLD))
    picture("VBSlab", 241, 184, "".join(out), "hidden greeting picture of the About box")

    # success form picture
    out = [rrect(0, 0, 197, 195, 0, grad("joyBg", [(0, "#F2F8FF"), (1, "#DDEBF8")])),
           circle(98, 118, 62, grad("globe", [(0, "#64B5F6"), (1, "#1E88E5")], 0.2, 0, 0.8, 1)),
           path("M60,100 Q72,86 88,94 Q96,106 84,114 Q70,120 62,112 Z M104,78 Q124,72 136,88 "
                "Q128,96 114,92 Q104,88 104,78 Z M108,136 Q126,124 146,134 Q140,156 120,162 Q106,154 108,136 Z",
                fill="#81C784", extra=' opacity="0.95"'),
           circle(98, 118, 62, "none", "#FFFFFF", 1.2, ' opacity="0.6"'),
           path("M36,118 Q98,142 160,118", stroke="#FFFFFF", sw=1, extra=' opacity="0.45"'),
           path("M98,56 Q74,118 98,180 M98,56 Q122,118 98,180", stroke="#FFFFFF", sw=1, extra=' opacity="0.45"'),
           mascot(64, 12, 1.05, "right", "cheer"),
           circle(156, 164, 20, GREEN, "#FFFFFF", 3),
           path("M146,164 L153,171 L166,157", stroke="#FFFFFF", sw=4.5),
           g(small_page(30, 39, CORAL, 14), 30, 52)]
    for (x, y, r) in ((20, 20, 6), (176, 26, 7), (168, 80, 4), (24, 150, 5)):
        out.append(star(x, y, r, GOLD))
    picture("Joy", 197, 195, "".join(out), "picture of the upload success form (imgJoy), opaque")

    # page list icons
    def doc(fill, edge):
        return path("M7,2.5 L20,2.5 L26.5,9 L26.5,29.5 L7,29.5 Z", fill=fill, stroke=edge, sw=1.4) + \
            path("M20,2.5 L20,9 L26.5,9", fill="#FFFFFF", stroke=edge, sw=1.2)
    out = [doc("#FFFFFF", "#3A72B5"),
           rrect(10, 12, 13, 4, 1, "none", "#4F8FD8", 1, ' stroke-dasharray="2,1.5"'),
           rrect(10, 18.5, 13, 8, 1, "none", "#4F8FD8", 1, ' stroke-dasharray="2,1.5"'),
           rrect(10, 6, 7, 3, 1, "#4F8FD8")]
    picture("Icon_Template", 32, 32, "".join(out), "page list: template, transparent")
    out = [doc("#FFFFFF", "#CF7B1E"),
           rrect(10, 6, 8, 3, 1, CORAL),
           rrect(10, 12, 13, 6, 1, "#BFE3F7"),
           path("M10,21.5 l13,0 M10,25 l9,0", stroke="#A9BBD1", sw=1.4),
           circle(24, 25, 6.5, GREEN, "#FFFFFF", 1.5),
           path("M21,25 L23.2,27.3 L27.2,22.8", stroke="#FFFFFF", sw=1.8)]
    picture("Icon_Saved", 32, 32, "".join(out), "page list: saved page, transparent")

    # logo button of the generated pages
    out = [rrect(0, 0, 88, 31, 0, "#FFFFFF"),
           rrect(1, 1, 86, 29, 5, grad("btnBg", [(0, "#8A7FF0"), (1, "#4B3FB8")]), "#3D3590", 1),
           path("M4,4 L84,4", stroke="#FFFFFF", sw=1, extra=' opacity="0.35"'),
           circle(14.5, 15.5, 11.5, "#FFFFFF", extra=' opacity="0.92"'),
           mascot(2.2, 4.5, 0.38, "right"),
           text(57, 13, "made with", 8, "#E6E3FF", "normal"),
           text(57, 24.5, "Tarvik Velmora", 8.6, "#FFFFFF")]
    picture("button", 88, 31, "".join(out), "logo button of the pages (graphics/button.gif), opaque")

    # upload form animation
    n = 12
    for f in range(n):
        out = [rrect(0, 0, 271, 59, 0, grad("avBg", [(0, "#F7FBFF"), (1, "#E3EEF8")]))]
        # computer
        out.append(rrect(12, 9, 42, 30, 4, "#5B7FA6"))
        out.append(rrect(15, 12, 36, 24, 2, "#BFE3F7"))
        out.append(rrect(29, 39, 8, 6, 0, "#5B7FA6"))
        out.append(rrect(21, 45, 24, 4, 2, "#5B7FA6"))
        out.append(rrect(18, 15, 14, 3, 1, CORAL))
        out.append(path("M18,23 l28,0 M18,28 l22,0", stroke="#FFFFFF", sw=2))
        # destination web
        pulse = 1.0 + (0.08 if f in (n - 2, n - 1) else 0.0)
        out.append(circle(234, 29, 24 * pulse, "#FFFFFF", WEB_DARK, 1.2, ' opacity="0.9"'))
        out.append(web(234, 29, 22 * pulse, f * 3, 10, (0.33, 0.66, 1.0), WEB, False, 1.1))
        # dotted path
        out.append(path("M58,26 Q145,-6 208,24", stroke="#A9BCD3", sw=2, extra=' stroke-dasharray="2,5"'))
        t = (f + 0.5) / n
        x = (1 - t) ** 2 * 58 + 2 * (1 - t) * t * 145 + t * t * 208
        y = (1 - t) ** 2 * 26 + 2 * (1 - t) * t * (-6) + t * t * 24
        for k in (3, 2, 1):
            tt = max(0.0, t - k * 0.035)
            xx = (1 - tt) ** 2 * 58 + 2 * (1 - tt) * tt * 145 + tt * tt * 208
            yy = (1 - tt) ** 2 * 26 + 2 * (1 - tt) * tt * (-6) + tt * tt * 24
            out.append(circle(xx, yy + 2, 2.4 - k * 0.5, GOLD, extra=' opacity="%g"' % (1 - k * 0.25)))
        out.append(g(small_page(17, 22, CORAL, -12 + 24 * t), x, y + 3))
        if f >= n - 2:
            out.append(star(234, 29, 9, GOLD))
        picture("ProgressAvi_%d" % f, 271, 59, "".join(out), "upload animation frame %d of %d, opaque" % (f, n))


def make_stylewiz():
    """The Style Wizard: its side picture and the glyphs of its three small buttons."""
    out = [rrect(0, 0, 110, 225, 0, grad("swBg", [(0, SKY_TOP), (1, SKY_BOT)]))]
    # a page with colour swatches, a brush over it
    out.append(path("M17,40 L78,40 L92,54 L92,150 L17,150 Z", fill="#000000",
                    extra=' opacity="0.12" transform="translate(2,3)"'))
    out.append(path("M17,40 L78,40 L92,54 L92,150 L17,150 Z", fill="#FFFFFF", stroke=INK_SOFT, sw=1.4))
    out.append(path("M78,40 L78,54 L92,54", fill="#E3EEF8", stroke=INK_SOFT, sw=1.2))
    for i, col in enumerate(("#C0C0C0", "#2E3A59", "#3F6FE0", "#E8443F", "#D34FD3")):
        out.append(rrect(26, 62 + i * 16, 14, 11, 2, col, INK_SOFT, 0.8))
        out.append(rrect(46, 66 + i * 16, 36 - (i % 2) * 8, 3, 1.5, "#B9C6D8"))
    out.append(g(path("M0,0 L10,-52 L16,-51 L10,1 Z", fill=GOLD, stroke=GOLD_DARK, sw=1) +
                 path("M0,0 L10,1 L9,14 Q5,22 -1,14 Z", fill=CORAL, stroke=CORAL_DARK, sw=1),
                 70, 185, 1.0, 28))
    out.append(mascot(8, 168, 0.75, "right"))
    picture("StyleWiz", 110, 225, "".join(out), "side picture of the Style Wizard (Image1), opaque")

    # open-folder glyph of the background picture button
    out = [path("M2,5 L7,5 L9,7 L16,7 L16,15 L2,15 Z", fill=GOLD, stroke=GOLD_DARK, sw=1),
           path("M4,9 L18,9 L16,15 L2,15 Z", fill="#F8CF73", stroke=GOLD_DARK, sw=1)]
    picture("Wiz_Folder", 20, 20, "".join(out), "glyph of the Style Wizard's picture button, transparent")
    for name, up in (("Wiz_Up", True), ("Wiz_Down", False)):
        d = "M10,4 L17,14 L3,14 Z" if up else "M10,16 L17,6 L3,6 Z"
        picture(name, 20, 20, path(d, fill=MINT, stroke="#1F7A70", sw=1.2),
                "glyph of the Style Wizard's move %s button, transparent" % ("up" if up else "down"))


def make_icon():
    out = [rrect(8, 8, 240, 240, 52, grad("icBg", [(0, "#A69BFF"), (1, "#4B3FB8")], 0, 0, 0.6, 1)),
           rrect(8, 8, 240, 120, 52, "#FFFFFF", extra=' opacity="0.10"'),
           web(128, 128, 104, 0, 12, (0.2, 0.4, 0.6, 0.8, 1.0), "#FFFFFF", False, 3.2).replace(WEB_DARK, "#E6E3FF"),
           mascot(128 - 32 * 2.6, 128 - 30 * 2.6, 2.6, "right")]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            'width="256" height="256" viewBox="0 0 256 256">\n<defs>%s</defs>\n%s\n</svg>\n'
            % ("".join(_defs[k] for k in sorted(_defs)), "".join(out)))


def main():
    make_toolbar()
    make_mascot()
    make_bricks()
    make_page_back()
    make_shredder()
    make_send()
    make_misc()
    make_stylewiz()
    os.makedirs(PIC_DIR, exist_ok=True)
    os.makedirs(ICON_DIR, exist_ok=True)
    lines = ["# Interface pictures: <ResourceName> <width> <height>",
             "# Generated by tools/make-pictures.py; each has resources/pictures/<ResourceName>.svg.",
             "# Names the screens do not fix were chosen here: WindyTav/WindyTavB (mascot images",
             "# imgWindyTav/imgWindyTavB), Joy (success form picture imgJoy), Icon_Template and",
             "# Icon_Saved (the page list's image list, index 0 and 1), ProgressAvi_<n> (frames of",
             "# the upload form's animation, n from 0, played in order and looped), button (source of",
             "# HTMLFiles/graphics/button.gif).",
             "# Page_Buzz1..8 and Web_Upload1..9, Web_Rotate1..4 are the screens' own frame names.",
             "# Web_Upload<n> are transparent and sized for the Send panel positions of the flight;",
             "# Web_Rotate<n> are opaque and cover Web_Back from x 72."]
    for name, w, h, svg, comment in PICTURES:
        with open(os.path.join(PIC_DIR, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg)
        lines.append("%s %d %d" % (name, w, h))
    with open(os.path.join(PIC_DIR, "inventory.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(ICON_DIR, "tkvelmora.svg"), "w", encoding="utf-8") as f:
        f.write(make_icon())
    print("%d pictures written" % len(PICTURES))


if __name__ == "__main__":
    main()
