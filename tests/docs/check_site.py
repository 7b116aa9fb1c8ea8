#!/usr/bin/env python3
"""Builds the documentation site with scripts/docs.sh into a fresh folder and
checks it: every docs/LANG/NAME.md has its page in both languages, each page
links to its twin, every link and script of every page resolves (anchors
included), every fenced block of the Markdown is on the page, the search
index has an entry for every heading, pointing at a place that exists, and
the search script (run by node) finds sections by their words.

    check_site.py REPO_ROOT
"""
import html.parser
import json
import os
import re
import subprocess
import sys
import tempfile
import urllib.parse


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.ids, self.links, self.pre = set(), [], 0

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.add(attrs["id"])
        for name in ("href", "src"):
            if attrs.get(name):
                self.links.append(attrs[name])
        if tag == "pre":
            self.pre += 1


def parse(path):
    page = Page()
    page.feed(open(path, encoding="utf-8").read())
    return page


SEARCH_RUNNER = r"""
const fs = require('fs'), vm = require('vm');
const [out, query] = process.argv.slice(1);
let handler = null;
const list = { innerHTML: '', children: [], appendChild(c) { this.children.push(c); } };
const box = { value: query, getAttribute: () => 'none', addEventListener: (e, f) => { handler = f; } };
const document = {
  getElementById: id => (id === 'search' ? box : list),
  body: { getAttribute: () => '../' },
  createElement: () => ({ children: [], appendChild(c) { this.children.push(c); } }),
};
const context = vm.createContext({ document });
vm.runInContext(fs.readFileSync(out + '/search-index.js', 'utf8'), context);
vm.runInContext(fs.readFileSync(out + '/search.js', 'utf8'), context);
handler();
console.log(JSON.stringify(list.children.map(li => li.children[0].href)));
"""


def search(out, query):
    """The links the search box lists for the query, as seen from a page in ru/."""
    done = subprocess.run(["node", "-e", SEARCH_RUNNER, out, query], capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"FAIL: the search script failed: {done.stderr}")
    return json.loads(done.stdout)


def markdown_files(root, lang):
    """docs/LANG/NAME.md and docs/LANG/FOLDER/NAME.md, as paths inside docs/LANG."""
    folder = os.path.join(root, "docs", lang)
    return sorted(os.path.relpath(os.path.join(here, f), folder).replace(os.sep, "/")
                  for here, _, files in os.walk(folder) for f in files if f.endswith(".md"))


def main():
    root = sys.argv[1]
    out = tempfile.mkdtemp(prefix="tivar-docs.")
    subprocess.run(["bash", os.path.join(root, "scripts/docs.sh"), out], check=True, stdout=subprocess.DEVNULL)
    failures = []
    pages = {}
    for lang in ("ru", "en"):
        for name in markdown_files(root, lang):
            rel = f"{lang}/{name[:-3]}.html"
            if not os.path.exists(os.path.join(out, rel)):
                failures.append(f"no page {rel} for docs/{lang}/{name}")
                continue
            pages[rel] = parse(os.path.join(out, rel))
            fences = sum(1 for line in open(os.path.join(root, "docs", lang, name), encoding="utf-8")
                         if re.match(r"^```\S", line))
            if pages[rel].pre != fences:
                failures.append(f"{rel} shows {pages[rel].pre} code blocks, its Markdown has {fences}")
    if not pages:
        failures.append("the site has no pages")
    pages["index.html"] = parse(os.path.join(out, "index.html"))

    def resolve(base, link):
        """Where a link of the page base points: (file relative to out, anchor), or None."""
        url = urllib.parse.urlsplit(link)
        if url.scheme or url.netloc:
            return None
        target = os.path.normpath(os.path.join(os.path.dirname(base), urllib.parse.unquote(url.path))) \
            if url.path else base
        return target, urllib.parse.unquote(url.fragment)

    def check_link(base, link):
        where = resolve(base, link)
        if where is None:
            return
        target, anchor = where
        if not os.path.exists(os.path.join(out, target)):
            failures.append(f"{base}: the link {link} leads nowhere")
        elif anchor:
            ids = pages[target].ids if target in pages else parse(os.path.join(out, target)).ids
            if anchor not in ids:
                failures.append(f"{base}: the link {link} names a missing anchor")

    for rel, page in pages.items():
        for link in page.links:
            check_link(rel, link)
        if rel != "index.html":
            lang, name = rel.split("/", 1)
            twin = "../" * (1 + name.count("/")) + f"{'en' if lang == 'ru' else 'ru'}/{name}"
            if twin not in page.links:
                failures.append(f"{rel} has no link to its twin {twin}")

    index_text = open(os.path.join(out, "search-index.js"), encoding="utf-8").read()
    m = re.match(r"^var TIVAR_SEARCH = (.*);\s*$", index_text, re.S)
    entries = json.loads(m.group(1)) if m else []
    if not m:
        failures.append("search-index.js is not the expected script")
    urls = {e["url"] for e in entries}
    for lang in ("ru", "en"):
        for name in markdown_files(root, lang):
            rel = f"{lang}/{name[:-3]}.html"
            headings = [line for line in open(os.path.join(root, "docs", lang, name), encoding="utf-8")
                        if re.match(r"^#{1,3} ", line)]
            found = [e for e in entries if e["url"].startswith(rel + "#")]
            if len(found) != len(headings):
                failures.append(f"the search index has {len(found)} entries for {rel}, it has {len(headings)} headings")
    for url in urls:
        check_link("index.html", url)
    if not any("ЧСП" in e["text"] for e in entries) or not any("CHS" in e["text"] for e in entries):
        failures.append("the search index does not hold the sections' texts")
    # The search box as a browser runs it (node with a small stand-in for the
    # page): typed words, in any case, find the sections that hold them.
    for query, lang, section in (("чсп прописью", "ru", "числа"), ("chs WORDS", "en", "numbers"),
                                 ("http:/", "ru", "начинает-комментарий")):
        hits = search(out, query)
        if not any(h.startswith(f"../{lang}/guide.html#{section}") for h in hits):
            failures.append(f"searching {query!r} does not find the section {section}: {hits}")
        for hit in hits:
            check_link("ru/guide.html", hit)
    # The reference's pages are found by the names of their words, in both languages.
    for query, lang, page, section in (("ДобавитьСутки", "ru", "reference/dates", "добавитьсутки"),
                                       ("addday", "en", "reference/dates", "addday")):
        hits = search(out, query)
        if not any(h.startswith(f"../{lang}/{page}.html#{section}") for h in hits):
            failures.append(f"searching {query!r} does not find {page}#{section}: {hits}")
    if search(out, "слово-которого-нет"):
        failures.append("searching a word that is nowhere finds something")
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"site ok: {len(pages)} pages, {len(entries)} search entries ({out})")
        subprocess.run(["rm", "-rf", out])
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
