#!/usr/bin/python3
"""The page's accessibility audit in headless Chromium: the checks of a browser's accessibility
audit that apply to this page, made here from the page's DOM, its computed styles and the
accessibility tree the browser gives a screen reader (through the DevTools protocol). Each check
is a case of the table CHECKS; each is run on the desktop page, on a phone with the key bar, in
the recordings dialog, and on the notice of a failed start. The one item allowed to fail is the
viewport's zoom: the page keeps the picture from zooming, as a finger on it plays.

  /usr/bin/python3 tests/web/accessibility_test.py   (after scripts/web --build-only and the release build)
"""

import re
import unittest

import page_support as support
from page_support import open_game, settle

# The zoom item: what the viewport meta says to keep the picture from zooming.
ZOOM_EXCEPTION = ['maximum-scale=1', 'user-scalable=no']

# ARIA 1.2: the attributes any element may have, and those of the roles that use more.
GLOBAL_ARIA = {
    'aria-atomic', 'aria-busy', 'aria-controls', 'aria-current', 'aria-describedby', 'aria-details',
    'aria-disabled', 'aria-dropeffect', 'aria-errormessage', 'aria-flowto', 'aria-grabbed',
    'aria-haspopup', 'aria-hidden', 'aria-invalid', 'aria-keyshortcuts', 'aria-label',
    'aria-labelledby', 'aria-live', 'aria-owns', 'aria-relevant', 'aria-roledescription'}
ROLE_ARIA = {
    'dialog': {'aria-modal'}, 'button': {'aria-expanded', 'aria-pressed'},
    'checkbox': {'aria-checked', 'aria-readonly', 'aria-required'}, 'switch': {'aria-checked', 'aria-readonly'},
    'slider': {'aria-valuemin', 'aria-valuemax', 'aria-valuenow', 'aria-valuetext', 'aria-orientation',
               'aria-readonly'},
    'progressbar': {'aria-valuemin', 'aria-valuemax', 'aria-valuenow', 'aria-valuetext'},
    'listbox': {'aria-multiselectable', 'aria-required', 'aria-activedescendant', 'aria-orientation',
                'aria-expanded', 'aria-readonly'},
    'option': {'aria-selected', 'aria-checked', 'aria-posinset', 'aria-setsize'},
    'tab': {'aria-selected', 'aria-expanded', 'aria-posinset', 'aria-setsize'},
    'heading': {'aria-level'}, 'alertdialog': {'aria-modal'}, 'row': {'aria-selected', 'aria-expanded', 'aria-rowindex', 'aria-level'},
}
# The values an attribute may take where they are a fixed list (the rest take a name or text).
ARIA_VALUES = {
    'aria-live': {'off', 'polite', 'assertive'},
    'aria-atomic': {'true', 'false'}, 'aria-busy': {'true', 'false'}, 'aria-modal': {'true', 'false'},
    'aria-hidden': {'true', 'false', 'undefined'}, 'aria-disabled': {'true', 'false'},
    'aria-expanded': {'true', 'false', 'undefined'}, 'aria-pressed': {'true', 'false', 'mixed', 'undefined'},
    'aria-checked': {'true', 'false', 'mixed', 'undefined'}, 'aria-selected': {'true', 'false', 'undefined'},
    'aria-haspopup': {'true', 'false', 'menu', 'listbox', 'tree', 'grid', 'dialog'},
    'aria-current': {'true', 'false', 'page', 'step', 'location', 'date', 'time'},
    'aria-invalid': {'true', 'false', 'grammar', 'spelling'},
    'aria-orientation': {'horizontal', 'vertical', 'undefined'},
}
ARIA_TOKENS = {'aria-relevant': {'additions', 'removals', 'text', 'all'}}
ARIA_IDS = {'aria-controls', 'aria-describedby', 'aria-labelledby', 'aria-owns', 'aria-details',
            'aria-errormessage', 'aria-flowto'}
# The roles an element may be given (those of this page's elements; the rest take none here).
ALLOWED_ROLES = {
    'canvas': None,  # any role
    'div': None,  # any role 'span': None, 'p': None, 'svg': None,
    'button': {'checkbox', 'combobox', 'link', 'menuitem', 'menuitemcheckbox', 'menuitemradio',
               'option', 'radio', 'switch', 'tab'},
    'h1': {'none', 'presentation', 'tab', 'doc-subtitle'},
}
ROLES = {
    'alert', 'alertdialog', 'application', 'article', 'banner', 'button', 'cell', 'checkbox',
    'columnheader', 'combobox', 'complementary', 'contentinfo', 'definition', 'dialog', 'document',
    'feed', 'figure', 'form', 'grid', 'gridcell', 'group', 'heading', 'img', 'link', 'list',
    'listbox', 'listitem', 'log', 'main', 'marquee', 'math', 'menu', 'menubar', 'menuitem',
    'menuitemcheckbox', 'menuitemradio', 'meter', 'navigation', 'none', 'note', 'option',
    'presentation', 'progressbar', 'radio', 'radiogroup', 'region', 'row', 'rowgroup', 'rowheader',
    'scrollbar', 'search', 'searchbox', 'separator', 'slider', 'spinbutton', 'status', 'switch',
    'tab', 'table', 'tablist', 'tabpanel', 'term', 'textbox', 'timer', 'toolbar', 'tooltip', 'tree',
    'treegrid', 'treeitem'}
# Roles a control has, which must be named.
CONTROL_ROLES = {'button', 'link', 'textbox', 'checkbox', 'radio', 'combobox', 'listbox', 'slider',
                 'spinbutton', 'switch', 'searchbox', 'menuitem', 'tab', 'option'}

# Each element of the page with its tag, attributes and whether it is shown; each text shown with
# its colour, the background under it (walked up to the first ancestor that paints one, blended
# over what is under it) and its size; each focusable element with its box and its focus ring.
PAGE_FACTS = """
const parse = (c) => {
  const m = c.match(/rgba?\\(([\\d.]+),? ([\\d.]+),? ([\\d.]+)(?:,? ?\\/? ?([\\d.]+))?\\)/);
  if (!m) throw new Error('a colour not understood: ' + c);
  return [+m[1], +m[2], +m[3], m[4] === undefined ? 1 : +m[4]];
};
const over = (top, under) => {
  const a = top[3];
  return [0, 1, 2].map((i) => top[i] * a + under[i] * (1 - a)).concat([1]);
};
function background(element) {
  const layers = [];
  for (let e = element; e; e = e.parentElement) {
    const c = parse(getComputedStyle(e).backgroundColor);
    if (c[3] > 0) layers.push(c);
    if (c[3] === 1) break;
  }
  let colour = [255, 255, 255, 1];  // the canvas of a page that paints none
  for (const layer of layers.reverse()) colour = over(layer, colour);
  return colour;
}
const shown = (e) => e.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true }) &&
                     e.getClientRects().length > 0;
const elements = [...document.querySelectorAll('*')].map((e) => ({
  tag: e.localName,
  id: e.id,
  attributes: Object.fromEntries([...e.attributes].map((a) => [a.name, a.value])),
  shown: shown(e),
}));
const texts = [];
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  const parent = node.parentElement;
  if (!node.textContent.trim() || !parent || !shown(parent) || parent.closest('noscript')) continue;
  const range = document.createRange();
  range.selectNodeContents(node);
  const box = range.getBoundingClientRect();
  // Text clipped to nothing is read out, not shown.
  const clip = getComputedStyle(parent).clipPath;
  if (box.width < 2 || box.height < 2 || (clip !== 'none' && parent.offsetWidth <= 1)) continue;
  const style = getComputedStyle(parent);
  texts.push({
    text: node.textContent.trim().slice(0, 40),
    colour: over(parse(style.color), background(parent)),
    background: background(parent),
    size: parseFloat(style.fontSize),
    weight: parseInt(style.fontWeight, 10),
  });
}
const focusable = [];
const candidates = document.querySelectorAll('a[href], button, input, select, textarea, [tabindex], [contenteditable]');
// A modal dialog makes the rest of the page inert: nothing there takes the focus.
const modal = document.querySelector('dialog:modal');
for (const e of candidates) {
  if (e.disabled || !shown(e) || e.tabIndex < 0 || (modal && !modal.contains(e))) continue;
  e.focus({ focusVisible: true });
  const after = getComputedStyle(e);
  const r = e.getBoundingClientRect();
  focusable.push({
    name: e.id || e.textContent.trim(),
    focused: document.activeElement === e,
    ariaHidden: !!e.closest('[aria-hidden="true"]'),
    box: [r.left, r.top, r.width, r.height],
    inView: r.width > 0 && r.height > 0 && r.left >= 0 && r.top >= 0 &&
            r.right <= innerWidth && r.bottom <= innerHeight,
    ring: (after.outlineStyle !== 'none' && parseFloat(after.outlineWidth) > 0) ||
          after.boxShadow !== 'none',
  });
  e.blur();
}
const viewport = document.querySelector('meta[name=viewport]');
return {
  lang: document.documentElement.lang,
  title: document.title,
  viewport: viewport ? viewport.content : null,
  modal: modal ? modal.id : null,
  elements, texts, focusable,
};
"""


def luminance(colour):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in colour[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def shown_elements(facts):
    return [e for e in facts['elements'] if e['shown']]


# Each check takes the page's facts and its accessibility tree and gives what fails, a line each.
def check_lang(facts, tree):
    lang = facts['lang']
    return [] if re.fullmatch(r'[a-zA-Z]{2,3}(-[a-zA-Z0-9]{2,8})*', lang) else [f'<html lang="{lang}">']


def check_title(facts, tree):
    return [] if facts['title'].strip() else ['the document has no title']


def check_control_names(facts, tree):
    return [f"a {n['role']['value']} without a name (node {n.get('backendDOMNodeId')})"
            for n in tree if not n.get('ignored') and n.get('role', {}).get('value') in CONTROL_ROLES
            and not n.get('name', {}).get('value', '').strip()]


def check_duplicate_ids(facts, tree):
    ids = [e['id'] for e in facts['elements'] if e['id']]
    return sorted({f'id "{i}" more than once' for i in ids if ids.count(i) > 1})


def check_aria(facts, tree):
    ids = {e['id'] for e in facts['elements'] if e['id']}
    faults = []
    for e in facts['elements']:
        role = e['attributes'].get('role')
        where = f"<{e['tag']}{' id=' + e['id'] if e['id'] else ''}>"
        if role is not None:
            if role not in ROLES:
                faults.append(f'{where} role "{role}" is no role')
            elif e['tag'] not in ALLOWED_ROLES or (ALLOWED_ROLES[e['tag']] is not None
                                                    and role not in ALLOWED_ROLES[e['tag']]):
                faults.append(f'{where} may not have role "{role}"')
        implicit = {'button': 'button', 'h1': 'heading'}.get(e['tag'])
        allowed = GLOBAL_ARIA | ROLE_ARIA.get(role or implicit, set())
        for name, value in e['attributes'].items():
            if not name.startswith('aria-'):
                continue
            if name not in allowed:
                faults.append(f'{where} may not have {name}')
            elif name in ARIA_VALUES and value not in ARIA_VALUES[name]:
                faults.append(f'{where} {name}="{value}"')
            elif name in ARIA_TOKENS and not set(value.split()) <= ARIA_TOKENS[name]:
                faults.append(f'{where} {name}="{value}"')
            elif name in ARIA_IDS and not set(value.split()) <= ids:
                faults.append(f'{where} {name} names an id the page does not have')
        # A name given where the role takes none (a plain div or span) is not read out.
        if role is None and e['tag'] in ('div', 'span', 'p') and (
                'aria-label' in e['attributes'] or 'aria-labelledby' in e['attributes']):
            faults.append(f'{where} is named, but its role takes no name')
    return faults


def check_aria_hidden(facts, tree):
    faults = []
    for e in facts['elements']:
        if e['tag'] == 'body' and e['attributes'].get('aria-hidden') == 'true':
            faults.append('the body is hidden from a screen reader')
    faults += [f"{f['name']}: focusable, but hidden from a screen reader" for f in facts['focusable'] if f['ariaHidden']]
    return faults


def check_images(facts, tree):
    faults = [f"<img{' id=' + e['id'] if e['id'] else ''}> without alt" for e in shown_elements(facts)
              if e['tag'] == 'img' and 'alt' not in e['attributes']]
    faults += [f"an image without a name (node {n.get('backendDOMNodeId')})" for n in tree
               if not n.get('ignored') and n.get('role', {}).get('value') == 'image'
               and not n.get('name', {}).get('value', '').strip()]
    return faults


def check_live_region(facts, tree):
    # The game's words are said by the live region; a notice in the game's place is a dialog, its
    # title and text read out as the focus comes to its button.
    shown = {e['id'] for e in shown_elements(facts) if e['id']}
    if 'notice' in shown:
        dialogs = [n for n in tree if not n.get('ignored') and n.get('role', {}).get('value') == 'alertdialog']
        if not dialogs or not dialogs[0].get('name', {}).get('value') or \
                not dialogs[0].get('description', {}).get('value'):
            return ['the notice is no named dialog with its text as description']
        return []
    # A modal dialog in front (the recordings) makes the rest inert, the live region with it: it
    # must be a dialog with a name.
    if facts['modal']:
        dialogs = [n for n in tree if not n.get('ignored') and n.get('role', {}).get('value') == 'dialog']
        return [] if dialogs and dialogs[0].get('name', {}).get('value') else ['the modal dialog has no name']
    said = [e for e in facts['elements'] if e['id'] == 'said']
    if not said or said[0]['attributes'].get('aria-live') != 'polite':
        return ['no polite live region #said']
    live = [n for n in tree if any(p['name'] == 'live' and p['value'].get('value') == 'polite'
                                   for p in n.get('properties', []))]
    return [] if live else ['the live region is not in the accessibility tree']


def check_contrast(facts, tree):
    faults = []
    for t in facts['texts']:
        large = t['size'] >= 24 or (t['size'] >= 18.66 and t['weight'] >= 700)
        ratio = contrast(t['colour'], t['background'])
        if ratio < (3 if large else 4.5):
            faults.append(f"\"{t['text']}\": contrast {ratio:.2f} ({t['size']}px)")
    return faults


def check_tabindex(facts, tree):
    return [f"<{e['tag']}{' id=' + e['id'] if e['id'] else ''}> tabindex {e['attributes']['tabindex']}"
            for e in facts['elements'] if int(e['attributes'].get('tabindex', '0') or 0) > 0]


def check_focus(facts, tree):
    faults = []
    for f in facts['focusable']:
        if not f['focused']:
            faults.append(f"{f['name']}: takes no focus")
        if not f['inView']:
            faults.append(f"{f['name']}: not in view {f['box']}")
        if not f['ring']:
            faults.append(f"{f['name']}: no focus ring")
    return faults


def check_target_size(facts, tree):
    # A target at least 24 by 24 pixels, or one whose 24-pixel circle meets no other target's.
    boxes = [f for f in facts['focusable'] if f['inView']]
    faults = []
    for f in boxes:
        x, y, w, h = f['box']
        if w >= 24 and h >= 24:
            continue
        centre = (x + w / 2, y + h / 2)
        for g in boxes:
            if g is f:
                continue
            gx, gy, gw, gh = g['box']
            # Nearest point of the other target to this one's centre.
            nx, ny = min(max(centre[0], gx), gx + gw), min(max(centre[1], gy), gy + gh)
            if ((nx - centre[0]) ** 2 + (ny - centre[1]) ** 2) ** 0.5 < 24:
                faults.append(f"{f['name']}: {w:.0f} x {h:.0f} pixels, close to {g['name']}")
                break
    return faults


def check_viewport(facts, tree):
    content = facts['viewport']
    if content is None:
        return ['no viewport meta']
    fields = dict(f.strip().split('=', 1) for f in content.split(',') if '=' in f)
    faults = []
    if fields.get('width') != 'device-width':
        faults.append('width is not device-width')
    if fields.get('user-scalable') in ('no', '0'):
        faults.append(f"user-scalable={fields['user-scalable']}")
    if 'maximum-scale' in fields and float(fields['maximum-scale']) < 5:
        faults.append(f"maximum-scale={fields['maximum-scale']}")
    return sorted(faults)


def expected(check):
    return ZOOM_EXCEPTION if check is check_viewport else []


CHECKS = [
    ('html lang', check_lang),
    ('title', check_title),
    ('controls named', check_control_names),
    ('no duplicate ids', check_duplicate_ids),
    ('ARIA roles and attributes valid', check_aria),
    ('nothing focusable hidden', check_aria_hidden),
    ('images named', check_images),
    ('live region polite', check_live_region),
    ('text contrast', check_contrast),
    ('tabindex not above 0', check_tabindex),
    ('focusable shown with a focus ring', check_focus),
    ('target size', check_target_size),
    ('viewport allows zoom', check_viewport),
]


class AccessibilityAuditTest(support.InABrowser):

    def audit(self, shown):
        """Runs every check on the page as it is; only the viewport's zoom may fail, and it must.
        shown: an element id the page must show, so that the checks see the right screen."""
        self.assertTrue(self.driver.execute_script(
            f"return document.getElementById('{shown}').checkVisibility();"), f'#{shown} shown')
        self.driver.execute_cdp_cmd('Accessibility.enable', {})
        tree = self.driver.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']
        facts = self.driver.execute_script(PAGE_FACTS)
        self.assertTrue(facts['texts'], 'texts seen')
        for name, check in CHECKS:
            with self.subTest(name):
                faults = check(facts, tree)
                self.assertEqual(faults, expected(check))
        return facts

    def test_each_check_finds_its_fault(self):
        # A fault of each kind put into the page: each check must report it, and it alone.
        faults = [
            (check_lang, "document.documentElement.lang = '';"),
            (check_title, "document.title = '';"),
            # Its size kept: a nameless button shrinks, and would then crowd the one beside it.
            (check_control_names, "const b = document.getElementById('full-screen');"
                                  "b.style.width = `${b.offsetWidth}px`; b.style.height = `${b.offsetHeight}px`;"
                                  "b.textContent = ''; b.title = '';"),
            (check_duplicate_ids, "const d = document.createElement('div'); d.id = 'arrow'; d.hidden = true;"
                                  "document.body.append(d);"),
            (check_aria, "document.getElementById('said').setAttribute('aria-relevant', 'everything');"),
            (check_aria_hidden, "document.getElementById('bar').setAttribute('aria-hidden', 'true');"),
            (check_images, "document.getElementById('screen').removeAttribute('aria-label');"),
            (check_live_region, "document.getElementById('said').removeAttribute('aria-live');"),
            (check_live_region, "document.querySelector('.recordings-open').click();"
                                "document.getElementById('recordings').removeAttribute('aria-labelledby');"),
            (check_contrast, "document.getElementById('bar-hint').style.color = '#555';"),
            (check_tabindex, "document.getElementById('full-screen').tabIndex = 2;"),
            (check_focus, "document.getElementById('full-screen').style.outline = 'none';"),
            (check_target_size, "const b = document.createElement('button'); b.textContent = 'x';"
                                "b.style.fontSize = '8px'; document.getElementById('bar').append(b);"),
            (check_viewport, "document.querySelector('meta[name=viewport]').content = 'width=800';"),
        ]
        for check, fault in faults:
            with self.subTest(check.__name__):
                open_game(self.driver, self.url + '?clock=43200')
                self.driver.execute_script(fault)
                tree = self.driver.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']
                facts = self.driver.execute_script(PAGE_FACTS)
                failing = [c.__name__ for _, c in CHECKS if c(facts, tree) != expected(c)]
                self.assertEqual(failing, [check.__name__])

    def test_the_desktop_page(self):
        open_game(self.driver, self.url + '?clock=43200')
        facts = self.audit('bar-hint')
        self.assertIn('full-screen', [f['name'] for f in facts['focusable']])

    def test_a_phone_with_the_key_bar(self):
        support.as_phone(self.driver, 390, 844)
        open_game(self.driver, self.url + '?clock=43200')
        facts = self.audit('keys')
        self.assertIn('A auto', [f['name'] for f in facts['focusable']])

    def test_the_recordings_dialog(self):
        open_game(self.driver, self.url + '?clock=43200')
        self.driver.execute_script("document.querySelector('.recordings-open').click();")
        support.WebDriverWait(self.driver, 10, poll_frequency=0.05).until(lambda d: d.execute_script(
            "return document.querySelectorAll('#recordings-list button').length > 0;"))
        facts = self.audit('recordings')
        self.assertIn('recordings-close', [f['name'] for f in facts['focusable']])

    def test_the_notice_after_a_failure(self):
        self.driver.get(self.url + '?clock=bad')
        self.assertIn('clock=', settle(self.driver))
        facts = self.audit('notice')
        self.assertEqual([f['name'] for f in facts['focusable']], ['start-again', 'start-afresh'])


if __name__ == '__main__':
    unittest.main(verbosity=2)
