#!/usr/bin/env python3
"""Makes the browser edition's page from the designed window's table, the core (which also makes
the cues) and a subset of the kana fonts: build/web/sujikko.html, one self-contained file, and
build/web/site/, the same page with a service worker and a manifest for a web address."""
import base64
import gzip
import hashlib
import html
import json
import re
import sys
from pathlib import Path

from fontTools import subset

root = Path(sys.argv[1])
out = Path(sys.argv[2])
form_json = Path(sys.argv[3])
page = root / "web" / "page"

form = json.loads(form_json.read_text(encoding="utf-8"))
controls = form["controls"] + form["browserControls"]

# The faces the page embeds, named as in the table's lists of families so that its controls find
# them, from Debian's IPA fonts.
embedded = {"pgothic": ("IPAPGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"),
            "gothic": ("IPAGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf")}
for face, (family, _) in embedded.items():
    if family not in form[face]:
        sys.exit(f"the table's {face} families lack the embedded {family}")


def rgb(value):
    return f"#{value:06x}"


def css_family(face):
    """The embedded face alone: the page draws in it whatever fonts the browser's system has."""
    return f'"{embedded[face][0]}", sans-serif'


def control_markup(c, children):
    name = html.escape(c["name"])
    caption = html.escape(c["caption"])
    kind = c["kind"]
    if kind == "button":
        return f'<button id="{name}" class="ctl button" type="button">{caption}</button>'
    if kind == "frame":
        inner = "".join(children)
        return (f'<div id="{name}" class="ctl frame" role="group" aria-labelledby="{name}_title">'
                f'<span id="{name}_title" class="title">{caption}</span>{inner}</div>')
    if kind == "option":
        index = name.rsplit("_", 1)[1]
        return (f'<label id="{name}" class="ctl option"><input type="radio" name="range" '
                f'value="{index}"><span>{caption}</span></label>')
    if kind == "check":
        # Unchecked at every load, as the panel it opens starts closed: Firefox would otherwise
        # tick it again on a reload, over a closed panel.
        return (f'<label id="{name}" class="ctl check"><input type="checkbox" autocomplete="off">'
                f'<span>{caption}</span></label>')
    return f'<div id="{name}" class="ctl {kind}">{caption}</div>'


def with_panel_class(c, markup_text):
    """The record panel's controls show only while the panel is open."""
    if c["parent"] is None and c["left"] >= form["panelLeft"]:
        return markup_text.replace('class="ctl ', 'class="ctl panel ', 1)
    return markup_text


def markup():
    children = {}
    for c in controls:
        if c["parent"]:
            children.setdefault(c["parent"], []).append(control_markup(c, []))
    return "\n".join(with_panel_class(c, control_markup(c, children.get(c["name"], [])))
                     for c in controls if not c["parent"])


def control_css(c):
    size = f"calc({c['points']} * var(--pt))"
    if c["kind"] == "check":
        size = f"calc({form['formPoints']} * var(--pt))"
    rules = [f"left: calc({c['left']} * var(--tw))", f"top: calc({c['top']} * var(--tw))",
             f"background: {rgb(c['background'])}", f"color: {rgb(c['text'])}",
             f"font-family: {css_family(c['face'])}", f"font-size: {size}",
             f"font-weight: {'bold' if c['bold'] else 'normal'}"]
    # A label that sizes itself is as large as its text, and an empty one shows nothing.
    if c["kind"] == "right":
        # Its right edge stays where the table puts it, and its text grows to the left.
        rules.append(f"right: calc((var(--client) - {c['left'] + c['width']}) * var(--tw))")
        rules.append("left: auto")
    elif c["kind"] != "sized":
        rules.append(f"width: calc({c['width']} * var(--tw))")
        rules.append(f"height: calc({c['height']} * var(--tw))")
    return f"#{c['name']} {{ " + "; ".join(rules) + "; }"


def style():
    css = [(page / "page.css").read_text(encoding="utf-8")]
    css += [control_css(c) for c in controls]
    tw = form["twipsPerPixel"]
    css.append(f"#Form1 {{ --tw: calc(var(--scale) * 1px / {tw}); "
               f"background: {rgb(form['formBackground'])}; "
               f"font-family: {css_family('pgothic')}; "
               f"font-size: calc({form['formPoints']} * var(--pt)); "
               f"height: calc({form['clientHeight'] * tw} * var(--tw)); }}")
    css.append(f"#marks {{ width: calc({form['wideWidth'] * tw} * var(--tw)); "
               f"height: calc({form['clientHeight'] * tw} * var(--tw)); }}")
    # The page's own dialogs and finished screen, which the window lacks, in the embedded face.
    css.append(f'dialog, #Finished {{ font-family: {css_family("pgothic")}; }}')
    css.append(f"#circleMark, #crossMark {{ stroke: {rgb(form['markColour'])}; }}")
    # One pixel wide, in the marks' picture of twips.
    css.append(f"#panelLines {{ stroke: {rgb(form['panelLineColour'])}; stroke-width: {tw}; }}")
    light = rgb(form["frameLightEdge"])
    css.append(f".ctl.frame::before {{ border-color: {rgb(form['frameDarkEdge'])}; "
               f"box-shadow: 1px 1px {light}, inset 1px 1px {light}; }}")
    css.append(f".ctl.frame .title {{ "
               f"left: calc({form['frameCaptionLeft']} * var(--scale) * 1px); "
               f"padding: 0 calc({form['frameCaptionPadding']} * var(--scale) * 1px); }}")
    return "\n".join(css)


def marks_svg():
    cb = form["circleBox"]
    side = min(cb[2], cb[3])
    width = form["markWidth"] * form["twipsPerPixel"]
    cx = cb[0] + cb[2] / 2
    cy = cb[1] + cb[3] / 2
    r = side / 2 - width / 2
    cross = "".join(f'<line x1="{a[0]}" y1="{a[1]}" x2="{b[0]}" y2="{b[1]}"/>'
                    for a, b in form["crossStrokes"])
    lines = "".join(f'<line x1="{a[0]}" y1="{a[1]}" x2="{b[0]}" y2="{b[1]}"/>'
                    for a, b in form["panelLines"])
    w, h = (form["wideWidth"] * form["twipsPerPixel"], form["clientHeight"] * form["twipsPerPixel"])
    return (f'<svg id="marks" aria-hidden="true" viewBox="0 0 {w} {h}">'
            f'<g id="panelLines">{lines}</g>'
            f'<circle id="circleMark" cx="{cx}" cy="{cy}" r="{r}" stroke-width="{width}"/>'
            f'<g id="crossMark" stroke-width="{width}">{cross}</g></svg>')


def shown_text(face):
    """Every character the page can show in `face`: its captions, and for the rounded face every
    text of the game and the page, so the subset holds all of them."""
    text = set()
    for c in controls:
        if c["face"] == face:
            text |= set(c["caption"])
    if face == "pgothic":
        for sample in form["samples"]:
            text |= set("".join(sample))
        text |= set(form["title"] + form["startMessage"] + form["name"] + form["eraseTitle"]
                    + form["eraseQuestion"])
        for said in form["spoken"].values():
            text |= set("".join(said) if isinstance(said, list) else said)
        literals = re.compile(r'"((?:[^"\\]|\\.)*)"')
        for source in (root / "quiz").glob("*.cpp"):
            for literal in literals.findall(source.read_text(encoding="utf-8")):
                text |= {ch for ch in literal if ord(ch) >= 0x80}
        # The page's own texts stand in its markup and in its scripts' template strings as well
        # as in quotes; its comments are plain ASCII, so every other character of them is shown.
        for source in list(page.glob("*.js")) + [page / "page.html"]:
            text |= {ch for ch in source.read_text(encoding="utf-8") if ord(ch) >= 0x80}
        text |= {chr(c) for c in range(0x20, 0x7F)}
        text |= {chr(c) for c in range(0xFF10, 0xFF1A)}
        # The stand-in for a stored date's character the code page lacks.
        text.add("〓")
    return "".join(sorted(text))


def font_subset(face):
    family, path = embedded[face]
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    font = subset.load_font(str(path), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=shown_text(face))
    subsetter.subset(font)
    target = out / f"{family}.woff2"
    subset.save_font(font, str(target), options)
    return [family, base64.b64encode(target.read_bytes()).decode()]


def bundle():
    """The page's modules as one script: a file opened from a disk may not load modules."""
    order = ["files.js", "core.js", "tasks.js", "sound.js", "storage.js", "keyboard.js", "main.js"]
    parts = []
    for name in order:
        source = (page / name).read_text(encoding="utf-8")
        source = re.sub(r'^import .*?;\n', "", source, flags=re.M | re.S)
        source = re.sub(r'^export ', "", source, flags=re.M)
        parts.append(f"// {name}\n{source}")
    return "\n".join(parts)


def sha256(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def write_page(target, extra_head, site, css, core, fonts):
    assets = {
        "form": form,
        "site": site,
        # Made into faces by the script, as a face from a data URL would be only after a first
        # layout in the system's fonts.
        "fonts": fonts,
    }
    script = "const assets = " + json.dumps(assets, ensure_ascii=False) + ";\n" + bundle()
    # Nothing but this page's own script and style runs, and nothing is fetched from anywhere.
    csp = ("default-src 'none'; "
           f"script-src {sha256(script)} 'wasm-unsafe-eval'; "
           f"style-src {sha256(css)}; img-src data:; "
           "base-uri 'none'; form-action 'none'")
    if site:
        csp += "; worker-src 'self'; manifest-src 'self'"
    template = (page / "page.html").read_text(encoding="utf-8")
    text = (template.replace("{{CSP}}", html.escape(csp))
            .replace("{{TITLE}}", html.escape(form["title"]))
            .replace("{{NAME}}", html.escape(form["name"]))
            .replace("{{END}}", html.escape(next(c["caption"] for c in controls
                                                 if c["name"] == "Command5")))
            .replace("{{ERASE_TITLE}}", html.escape(form["eraseTitle"]))
            .replace("{{ERASE_QUESTION}}", html.escape(form["eraseQuestion"]))
            .replace("{{HEAD}}", extra_head)
            .replace("{{STYLE}}", css)
            .replace("{{CONTROLS}}", markup() + "\n" + marks_svg())
            .replace("{{SCRIPT}}", script)
            .replace("{{CORE}}", core))
    target.write_text(text, encoding="utf-8")


out.mkdir(parents=True, exist_ok=True)
# The same style, core and faces for both pages.
page_parts = (style(),
              # The core gzipped, which the browser's own DecompressionStream undoes: 40 % smaller.
              base64.b64encode(gzip.compress((out / "core.wasm").read_bytes(), 9, mtime=0)).decode(),
              [font_subset(face) for face in embedded])
write_page(out / "sujikko.html", "", False, *page_parts)
site = out / "site"
site.mkdir(exist_ok=True)
icon = root / "desktop" / "icons"
for size in (128, 256):
    (site / f"icon-{size}.png").write_bytes((icon / f"{size}x{size}" / "sujikko.png").read_bytes())
(site / "manifest.webmanifest").write_text(json.dumps({
    "name": form["name"],
    "short_name": form["name"],
    "lang": "ja",
    "start_url": "./",
    "display": "fullscreen",
    "background_color": rgb(form["formBackground"]),
    "theme_color": rgb(form["formBackground"]),
    "icons": [{"src": f"icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png"}
              for s in (128, 256)],
}, ensure_ascii=False, indent=1), encoding="utf-8")
write_page(site / "index.html", '<link rel="manifest" href="manifest.webmanifest">', True, *page_parts)
# A new page is a new worker, which keeps the new files and lets the old ones go.
version = hashlib.sha256((site / "index.html").read_bytes()).hexdigest()[:16]
(site / "sw.js").write_text((page / "sw.js").read_text(encoding="utf-8")
                            .replace('"sujikko-1"', f'"sujikko-{version}"'), encoding="utf-8")
