// Spieldex im Browser: the start page's sorting and title search, and the review pages'
// keys. A plain script for file:// (no modules, nothing fetched). SPIELDEX_FALTUNG, written
// before this by spdexweb, maps each character to the one the program compares it as when
// letter case is ignored.
(function () {
  'use strict';

  var faltung = window.SPIELDEX_FALTUNG || {};

  // A text as the program compares it without regard to letter case, character by character.
  function falte(text) {
    if (/^[\x00-\x7f]*$/.test(text))
      return text.toLowerCase();
    var out = '';
    for (var zeichen of text) {
      var f = faltung[zeichen.codePointAt(0)];
      out += f === undefined ? zeichen : String.fromCodePoint(f);
    }
    return out;
  }

  // ---- review pages: the keys the program's page knows ----

  var tasten = { ArrowLeft: 'prev', PageUp: 'prev', ArrowRight: 'next', PageDown: 'next', Home: 'first', End: 'last' };

  function blaettern() {
    document.addEventListener('keydown', function (e) {
      if (e.altKey || e.ctrlKey || e.metaKey || e.shiftKey || e.defaultPrevented)
        return;
      var ziel = e.target;
      if (ziel && (ziel.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(ziel.tagName)))
        return;
      var richtung = tasten[e.key];
      if (!richtung)
        return;
      e.preventDefault();
      var link = document.querySelector('a[data-taste="' + richtung + '"]');
      if (link && link.getAttribute('aria-current') !== 'page')
        window.location.href = link.href;
    });
  }

  // ---- the start page: every game, sorted as the program's table view sorts ----

  function startseite(tabelle) {
    var tbody = tabelle.tBodies[0];
    var zahl = parseInt(tabelle.getAttribute('data-spiele'), 10) || 0;
    var statisch = Array.prototype.slice.call(tbody.rows); // the rows the document brings
    // The rows not in the document: a title, then the page's name and the cells as the
    // document shows them (escaped), separated by "<".
    var liste = window.SPIELDEX_LISTE || [];
    var seite = Math.max(statisch.length, 1); // rows shown at once: all, or as many as the document brings
    var zeilen = new Array(zahl);
    var gefaltet = new Array(zahl); // null: a title that is Null, which no search finds
    var i;
    for (i = 0; i < statisch.length; i++) {
      zeilen[i] = statisch[i];
      var link = statisch[i].cells[0].firstElementChild;
      gefaltet[i] = statisch[i].classList.contains('null') ? null : falte(link.getAttribute('data-titel') || link.textContent);
    }
    for (var k = 0; i < zahl && 2 * k < liste.length; i++, k++) {
      var t = liste[2 * k];
      gefaltet[i] = t === null ? null : falte(t);
    }
    var fehlend = i; // games whose data has not arrived (none, unless liste.js is missing)

    function zeile(n) {
      if (zeilen[n])
        return zeilen[n];
      var teile = liste[2 * (n - statisch.length) + 1].split('<');
      var html = '<td><a href="spiele/' + teile[0] + '.html">' + teile[1] + '</a></td>';
      for (var s = 2; s < teile.length; s++)
        html += '<td>' + teile[s] + '</td>';
      var tr = document.createElement('tr');
      tr.innerHTML = html;
      zeilen[n] = tr;
      return tr;
    }

    var folge = null;   // the current order; null: title order, the document's own
    var treffer = [];
    var gezeigt = 0;
    var suche = document.getElementById('suche');
    var anzahl = document.getElementById('anzahl');
    var mehr = document.getElementById('mehr');

    function suchtext() {
      var text = suche ? suche.value : '';
      if (text === '')
        return null;
      if (text.charAt(text.length - 1) === '*')
        text = text.slice(0, -1);
      return falte(text);
    }

    // The games found are gathered as far as the rows shown need them; the rest is counted
    // once the rows are on the screen, so a keystroke waits for twenty-five rows, not for all.
    var muster = null; // the folded search text; null: every game
    var geprueft = 0;  // games of the current order checked against it
    var lauf = 0;      // the latest search, so a count a newer one overtook is dropped
    function pruefe(bis, grenze) {
      var ende = grenze === undefined ? fehlend : Math.min(fehlend, grenze);
      for (; geprueft < ende && treffer.length < bis; geprueft++) {
        var n = folge ? folge[geprueft] : geprueft;
        var titel = gefaltet[n];
        if (muster === null || (titel !== null && titel.startsWith(muster)))
          treffer.push(n);
      }
    }

    function zeigeBis(bis) {
      pruefe(bis);
      bis = Math.min(bis, treffer.length);
      var stueck = document.createDocumentFragment();
      for (var j = gezeigt; j < bis; j++)
        stueck.appendChild(zeile(treffer[j]));
      tbody.appendChild(stueck);
      gezeigt = bis;
      if (mehr)
        mehr.hidden = gezeigt >= treffer.length && geprueft >= fehlend;
    }

    var zahlen = new Intl.NumberFormat('de-DE'); // made once: each toLocaleString makes one anew
    function melde() {
      if (mehr)
        mehr.hidden = gezeigt >= treffer.length;
      if (!anzahl)
        return;
      anzahl.textContent = muster === null
        ? (zahl === 1 ? '1 Spiel' : zahlen.format(zahl) + ' Spiele')
        : zahlen.format(treffer.length) + ' von ' + zahlen.format(zahl) + (zahl === 1 ? ' Spiel' : ' Spielen') + ' gefunden';
      anzahl.removeAttribute('aria-busy');
    }

    function zeigen() {
      muster = suchtext();
      treffer = [];
      geprueft = 0;
      tbody.textContent = '';
      gezeigt = 0;
      zeigeBis(seite);
      var dieser = ++lauf;
      if (geprueft >= fehlend) {
        melde();
        return;
      }
      if (anzahl)
        anzahl.setAttribute('aria-busy', 'true');
      // In slices, each a task of its own, so the next keystroke never waits long; the first
      // queued from the frame's callback, which runs after that frame is painted.
      var zaehle = function () {
        if (dieser !== lauf)
          return;
        pruefe(Infinity, geprueft + 5000);
        if (geprueft < fehlend)
          setTimeout(zaehle, 0);
        else
          melde();
      };
      requestAnimationFrame(function () { setTimeout(zaehle, 0); });
    }

    var koepfe = tabelle.tHead.rows[0].cells;
    function markiere(kopf) {
      for (var s = 0; s < koepfe.length; s++) {
        if (koepfe[s] === kopf)
          koepfe[s].setAttribute('aria-sort', 'ascending');
        else
          koepfe[s].removeAttribute('aria-sort');
      }
    }

    // The orders are the program's own, written with the archive: each column's rows as
    // 32-bit numbers in base64, made a typed array on its first use.
    var geschrieben = window.SPIELDEX_ORDNUNG || {};
    var ordnungen = {};
    function ordnungVon(feld) {
      if (!ordnungen[feld] && geschrieben[feld]) {
        var bytes = atob(geschrieben[feld]);
        var reihe = new Uint32Array(bytes.length >> 2);
        for (var i = 0, j = 0; i < reihe.length; i++, j += 4)
          reihe[i] = (bytes.charCodeAt(j) | bytes.charCodeAt(j + 1) << 8 | bytes.charCodeAt(j + 2) << 16 |
                      bytes.charCodeAt(j + 3) << 24) >>> 0;
        ordnungen[feld] = reihe;
      }
      return ordnungen[feld];
    }
    function sortiere(feld, kopf) {
      var reihe = feld === 'TITEL' ? null : ordnungVon(feld);
      if (feld !== 'TITEL' && !reihe) {
        if (anzahl)
          anzahl.textContent = 'Die Sortierung nach dieser Spalte fehlt im Archiv.';
        return;
      }
      folge = reihe;
      markiere(kopf);
      zeigen();
    }

    for (var s = 0; s < koepfe.length; s++) {
      (function (kopf) {
        var feld = kopf.getAttribute('data-feld');
        var knopf = document.createElement('button');
        knopf.type = 'button';
        knopf.setAttribute('data-feld', feld);
        while (kopf.firstChild)
          knopf.appendChild(kopf.firstChild);
        kopf.appendChild(knopf);
        knopf.addEventListener('click', function () { sortiere(feld, kopf); });
      })(koepfe[s]);
    }
    if (suche) {
      suche.addEventListener('input', zeigen);
      if (suche.form)
        suche.form.addEventListener('submit', function (e) { e.preventDefault(); });
      if (suche.value !== '')
        zeigen();
    }
    if (mehr)
      mehr.addEventListener('click', function () { zeigeBis(gezeigt + seite); });
    treffer = [];
    for (var n = 0; n < fehlend; n++)
      treffer.push(n);
    geprueft = fehlend;
    gezeigt = statisch.length;
    if (mehr)
      mehr.hidden = gezeigt >= treffer.length;
    if (window.location.hash === '#suche' && suche)
      suche.focus();
  }

  function los() {
    var tabelle = document.getElementById('spiele');
    if (tabelle && tabelle.tHead)
      startseite(tabelle);
    if (document.body.classList.contains('test'))
      blaettern();
  }
  if (document.readyState === 'loading')
    document.addEventListener('DOMContentLoaded', los);
  else
    los();
})();
