#!/usr/bin/env python3
"""Writes the HTML site of the documentation: every docs/LANG/NAME.md (and
docs/LANG/reference/NAME.md) becomes OUT/LANG/NAME.html (the same pages in
Russian and English, each linking to its twin), OUT/index.html lists them, and OUT/search-index.js holds one entry per
section of every page for the search box (a script file, not JSON fetched at
run time, so that the site also works opened from disk).

The Markdown read is the small part the guides use: headings (#, ##, ###),
paragraphs, "- " lists, fenced blocks (```tivar, ```output, ```file NAME
get a caption) and, inline, `code`, **bold**, *emphasis* and [links](url).

    make_docs_site.py DOCS_DIR OUT_DIR
"""
import html
import json
import os
import re
import sys

LANGS = {
    "ru": {"name": "Русский", "search": "Поиск", "none": "Ничего не найдено", "program": "Программа",
           "window": "Программа с окном", "output": "Вывод", "file": "Файл", "contents": "Содержание",
           "home": "Документация ТИВАР-5"},
    "en": {"name": "English", "search": "Search", "none": "Nothing found", "program": "Program",
           "window": "Program with a window", "output": "Output", "file": "File", "contents": "Contents",
           "home": "ТИВАР-5 documentation"},
}

STYLE = """body{font-family:sans-serif;max-width:50em;margin:0 auto;padding:0 1em 3em;line-height:1.45}
header{display:flex;gap:1em;align-items:center;flex-wrap:wrap;border-bottom:1px solid #ccc;padding:.5em 0}
header input{flex:1;min-width:12em;padding:.3em}
#results{list-style:none;padding:0;margin:.5em 0}#results li{margin:.3em 0}
pre{background:#f4f4f4;padding:.6em;overflow-x:auto}pre.output{background:#eef5ee}
.caption{font-size:.8em;color:#555;margin:.8em 0 -.6em}code{background:#f4f4f4}
nav.toc{font-size:.9em}"""

SEARCH_JS = """(function(){
  var box=document.getElementById('search'),list=document.getElementById('results');
  var base=document.body.getAttribute('data-root');
  box.addEventListener('input',function(){
    var words=box.value.toLowerCase().split(/\\s+/).filter(Boolean);list.innerHTML='';
    if(!words.length)return;
    var found=TIVAR_SEARCH.filter(function(e){var t=(e.title+' '+e.text).toLowerCase();
      return words.every(function(w){return t.indexOf(w)>=0;});});
    if(!found.length){list.innerHTML='<li>'+box.getAttribute('data-none')+'</li>';return;}
    found.slice(0,30).forEach(function(e){var li=document.createElement('li'),a=document.createElement('a');
      a.href=base+e.url;a.textContent=e.page+' — '+e.title;li.appendChild(a);list.appendChild(li);});
  });
})();"""


def slug(text):
    s = re.sub(r"[^\w\- ]", "", text.lower(), flags=re.UNICODE).strip()
    return re.sub(r"\s+", "-", s) or "section"


def inline(text):
    parts = re.split(r"(`[^`]+`)", text)
    out = []
    for part in parts:
        if part.startswith("`") and part.endswith("`") and len(part) > 1:
            out.append("<code>" + html.escape(part[1:-1]) + "</code>")
            continue
        s = html.escape(part, quote=False)
        s = re.sub(r"\[([^\]]+)\]\(([^)\s]+)\)", lambda m: f'<a href="{html.escape(link_target(m.group(2)))}">{m.group(1)}</a>', s)
        s = re.sub(r"\*\*([^*]+)\*\*", r"<strong>\1</strong>", s)
        s = re.sub(r"(?<![\w*])\*([^*\s][^*]*)\*(?![\w*])", r"<em>\1</em>", s)
        out.append(s)
    return "".join(out)


def link_target(url):
    """A link to another page of the docs (NAME.md) goes to its HTML page."""
    if re.match(r"^[a-z]+:", url):
        return url
    return re.sub(r"\.md(#|$)", r".html\1", url)


def convert(markdown, words):
    """The page's HTML body, its title and its sections [(anchor, title, text)]."""
    lines = markdown.split("\n")
    body, sections, para, items = [], [], [], []
    title, used = None, set()
    section_text = []

    def flush():
        if para:
            body.append("<p>" + inline(" ".join(para)) + "</p>")
            section_text.append(" ".join(para))
            para.clear()
        if items:
            body.append("<ul>" + "".join("<li>" + inline(i) + "</li>" for i in items) + "</ul>")
            section_text.extend(items)
            items.clear()

    def start_section(anchor, heading):
        if sections:
            sections[-1][2] = " ".join(section_text)
        section_text.clear()
        sections.append([anchor, heading, ""])

    i = 0
    while i < len(lines):
        line = lines[i]
        fence = re.match(r"^```(.*)$", line)
        heading = re.match(r"^(#{1,3}) (.+)$", line)
        if fence:
            flush()
            info = fence.group(1).split()
            code = []
            i += 1
            while i < len(lines) and lines[i] != "```":
                code.append(lines[i])
                i += 1
            kind = info[0] if info else ""
            caption = {"tivar": words["window"] if info[1:] == ["window"] else words["program"],
                       "output": words["output"]}.get(kind)
            if kind == "file":
                caption = words["file"] + " " + (info[1] if len(info) > 1 else "")
            if caption:
                body.append(f'<div class="caption">{html.escape(caption)}</div>')
            cls = ' class="output"' if kind == "output" else ""
            body.append(f"<pre{cls}><code>" + html.escape("\n".join(code)) + "</code></pre>")
            section_text.append("\n".join(code))
        elif heading:
            flush()
            level, text = len(heading.group(1)), heading.group(2).strip()
            anchor = slug(text)
            while anchor in used:
                anchor += "-1"
            used.add(anchor)
            if level == 1 and title is None:
                title = text
            body.append(f'<h{level} id="{anchor}">{inline(text)}</h{level}>')
            start_section(anchor, text)
        elif line.startswith("- "):
            if para:
                flush()
            items.append(line[2:].strip())
        elif items and line.startswith("  ") and line.strip():
            items[-1] += " " + line.strip()
        elif not line.strip():
            flush()
        else:
            para.append(line.strip())
        i += 1
    flush()
    if sections:
        sections[-1][2] = " ".join(section_text)
    return "\n".join(body), title or "ТИВАР-5", [tuple(s) for s in sections]


def page(lang, title, body, toc, root, twin):
    words = LANGS[lang]
    other = [l for l in LANGS if l != lang][0]
    toc_html = "".join(f'<li><a href="#{a}">{html.escape(t)}</a></li>' for a, t, _ in toc[1:])
    return f"""<!DOCTYPE html>
<html lang="{lang}"><head><meta charset="utf-8"><title>{html.escape(title)}</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<link rel="stylesheet" href="{root}style.css"></head>
<body data-root="{root}">
<header><a href="{root}index.html">{html.escape(words["home"])}</a>
<a href="{twin}" hreflang="{other}">{html.escape(LANGS[other]["name"])}</a>
<input id="search" type="search" placeholder="{html.escape(words["search"])}" data-none="{html.escape(words["none"])}"></header>
<ul id="results"></ul>
<nav class="toc"><strong>{html.escape(words["contents"])}</strong><ul>{toc_html}</ul></nav>
{body}
<script src="{root}search-index.js"></script><script src="{root}search.js"></script>
</body></html>
"""


def markdown_pages(folder):
    """The pages of one language: NAME.md and FOLDER/NAME.md (the reference), as
    paths without ".md", the guide's pages first."""
    found = []
    for here, _, files in os.walk(folder):
        for f in files:
            if f.endswith(".md"):
                found.append(os.path.relpath(os.path.join(here, f[:-3]), folder).replace(os.sep, "/"))
    return sorted(found, key=lambda n: (n.count("/"), n))


def main():
    docs, out = sys.argv[1], sys.argv[2]
    names = {lang: markdown_pages(os.path.join(docs, lang)) for lang in LANGS}
    if names["ru"] != names["en"]:
        sys.exit(f"docs: the Russian and English pages differ: {names['ru']} / {names['en']}")
    os.makedirs(out, exist_ok=True)
    index, listing = [], {lang: [] for lang in LANGS}
    for lang in LANGS:
        for name in names[lang]:
            os.makedirs(os.path.dirname(os.path.join(out, lang, name)), exist_ok=True)
            root = "../" * (1 + name.count("/"))
            text = open(os.path.join(docs, lang, name + ".md"), encoding="utf-8").read()
            body, title, sections = convert(text, LANGS[lang])
            sections = [(a, t, s) for a, t, s in sections]
            other = [l for l in LANGS if l != lang][0]
            with open(os.path.join(out, lang, name + ".html"), "w", encoding="utf-8") as f:
                f.write(page(lang, title, body, [(a, t, s) for a, t, s in sections], root,
                             f"{root}{other}/{name}.html"))
            listing[lang].append((name, title))
            for anchor, heading, content in sections:
                index.append({"lang": lang, "page": title, "title": heading,
                              "url": f"{lang}/{name}.html#{anchor}", "text": re.sub(r"[`*]", "", content)[:2000]})
    with open(os.path.join(out, "search-index.js"), "w", encoding="utf-8") as f:
        f.write("var TIVAR_SEARCH = " + json.dumps(index, ensure_ascii=False) + ";\n")
    with open(os.path.join(out, "search.js"), "w", encoding="utf-8") as f:
        f.write(SEARCH_JS + "\n")
    with open(os.path.join(out, "style.css"), "w", encoding="utf-8") as f:
        f.write(STYLE + "\n")
    links = "".join(
        f"<h2>{LANGS[lang]['name']}</h2><ul>" +
        "".join(f'<li><a href="{lang}/{n}.html">{html.escape(t)}</a></li>' for n, t in listing[lang]) + "</ul>"
        for lang in LANGS)
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(f"""<!DOCTYPE html>
<html lang="ru"><head><meta charset="utf-8"><title>ТИВАР-5</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<link rel="stylesheet" href="style.css"></head>
<body data-root="">
<header><strong>ТИВАР-5</strong>
<input id="search" type="search" placeholder="Поиск / Search" data-none="Ничего не найдено / Nothing found"></header>
<ul id="results"></ul>
{links}
<script src="search-index.js"></script><script src="search.js"></script>
</body></html>
""")
    print(os.path.abspath(out))


if __name__ == "__main__":
    main()
