#!/usr/bin/python3
"""The demo's web page in headless Chromium, driven through chromedriver: the customer table as the
browser renders it, a link that runs a method, a form that posts a value; with "context" after the
URL, a page of a context whose link leads on inside it; with "menus", a context's menu-bar page whose
item shows a record's entry form, placed where the form places its objects, keeps it through a timer's
refresh and posts a value; with
"checks", the entry's checks alert on a number out of its limits and on a mandatory field left empty; with
"selection", a listed selection's row opens its record, whose post comes back to the list, and its closing
button ends the list. Exit status 0 when every check holds, 77 when
no browser can be driven here, 1 with the reasons on the standard error."""
import re
import shutil
import sys
import tempfile

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support import expected_conditions as ready
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    sys.exit(77)

BROWSER = shutil.which("chromium") or "/usr/bin/chromium"
DRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"
WAIT_SECONDS = 30


def check_demo_page(driver, wait, url, check):
    driver.get(url)
    wait.until(ready.presence_of_element_located((By.ID, "customers")))
    check(driver.title == "Demo customers", "title %r" % driver.title)
    rows = [[cell.text for cell in row.find_elements(By.TAG_NAME, "td")]
            for row in driver.find_elements(By.CSS_SELECTOR, "#customers tr.customer")]
    check(rows == [["1", "Hopper Instruments", "Lyon"], ["2", "Mercier & Fils", "Nantes"],
                   ["3", "Atelier Nord", "Lille"]], "customer rows %r" % rows)

    driver.find_element(By.ID, "run").click()
    hello = wait.until(ready.presence_of_element_located((By.ID, "hello")))
    check(hello.text == "The method ran with /from-a-link", "method's page %r" % hello.text)
    driver.find_element(By.LINK_TEXT, "Back").click()
    wait.until(ready.presence_of_element_located((By.ID, "greet")))

    driver.find_element(By.ID, "name").send_keys("Ada <b>")
    driver.find_element(By.ID, "send").click()
    greeting = wait.until(ready.presence_of_element_located((By.ID, "greeting")))
    check(greeting.text == "Hello, Ada <b>", "posted value %r" % greeting.text)
    check(not driver.find_elements(By.TAG_NAME, "b"), "the posted markup became an element")


def check_context_page(driver, wait, url, check):
    driver.get(url)
    wait.until(ready.presence_of_element_located((By.LINK_TEXT, "next")))
    check("/%23%23" in driver.current_url, "the page's URL carries the context %r" % driver.current_url)
    driver.find_element(By.LINK_TEXT, "next").click()
    page = wait.until(ready.presence_of_element_located((By.TAG_NAME, "p")))
    check(page.text == "next c", "the linked page in the context %r" % page.text)


def check_entry_page(driver, wait, url, check):
    driver.get(url)
    driver.find_element(By.LINK_TEXT, "Edit first").click()
    wait.until(ready.presence_of_element_located((By.NAME, "Q9Field-1-2")))
    # The entry page may still be replaced while it loads: its field is read once it has settled,
    # and found afresh for what follows.
    shown = field_value_once_settled(driver, "Q9Field-1-2", "Hopper Instruments")
    check(shown == "Hopper Instruments", "the field's value %r" % shown)

    def place_and_type(d):
        name = d.find_element(By.NAME, "Q9Field-1-2")
        box = name.find_element(By.XPATH, "..")
        placed = (box.value_of_css_property("position"), box.location)
        name.clear()
        name.send_keys("Hopper & Co")
        return name, placed

    name, (position, location) = on_settled_page(driver, place_and_type)
    check(position == "absolute", "the field's box is placed by the form")
    check(location["x"] >= 100 and location["y"] >= 12, "the field's place %r" % location)
    check_refresh_keeps_page(driver, check)
    driver.execute_script("document.forms[0].submit();")
    wait.until(ready.staleness_of(name))
    posted = "Hopper & Co"
    came_back = field_value_once_settled(driver, "Q9Field-1-2", posted)
    check(came_back == posted, "the posted value came back %r" % came_back)


def check_refresh_keeps_page(driver, check):
    """A timer's refresh goes to the page's context as its script sends it; the answer, empty,
    leaves the browser on the page with what was typed (a page loaded afresh would drop both)."""
    action = driver.execute_script("return document.forms[0].getAttribute('action');") or ""
    marker = re.search(r"/%23%23[0-9]+", action)
    # In base-URL mode the page's BASE names the context and its URLs are relative.
    refresh = "/Q9REFRESH" + marker.group(0) + ".0" if marker else "Q9REFRESH"
    driver.execute_script("window.stayedOnPage = true; location.href = arguments[0];", refresh)
    # The same refresh asked again and answered tells that the first has been answered too.
    status = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "fetch(arguments[0]).then(r => done(r.status), () => done(-1));", refresh)
    check(status == 204, "the refresh's answer %r" % status)
    stayed = driver.execute_script("return window.stayedOnPage === true;")
    check(stayed, "the refresh replaced the page")
    typed = driver.find_element(By.NAME, "Q9Field-1-2").get_attribute("value")
    check(typed == "Hopper & Co", "what was typed after the refresh %r" % typed)


def check_styled_form(driver, wait, url, check):
    driver.get(url)
    driver.find_element(By.LINK_TEXT, "Edit first").click()
    wait.until(ready.presence_of_element_located((By.NAME, "Q9Field-1-2")))

    def read(d):
        label = d.find_element(By.XPATH, "//b[text()='Name']")
        link = d.find_element(By.LINK_TEXT, "the form")
        box = d.find_element(By.XPATH, "//div[b and not(normalize-space())]")
        return (label.value_of_css_property("color"), link.get_attribute("href"),
                box.value_of_css_property("border-top-color"), box.value_of_css_property("position"))

    color, href, border, position = on_settled_page(driver, read)
    check(color in ("rgba(221, 8, 6, 1)", "rgb(221, 8, 6)"), "the label's colour %r" % color)
    check("/Q9file/" in href and "%23%23" in href, "the included page's link stays in the context %r" % href)
    check(border in ("rgba(255, 255, 255, 1)", "rgb(255, 255, 255)"), "the box's frame %r" % border)
    check(position == "absolute", "the box is placed by the form %r" % position)
    check("-" * 24 in driver.page_source, "a page that is none shows its hyphens")
    own = on_settled_page(driver, lambda d: d.find_element(By.ID, "own").find_element(By.TAG_NAME, "a").get_attribute("href"))
    check("/Q9file/" in own and "%23%23" in own, "the form's own HTML is an element, its link in the context %r" % own)


def on_settled_page(driver, step):
    """The step's answer, the step run again on the page found afresh while an element it found
    belonged to a page that was replaced meanwhile (the last failure stands once the wait ends)."""
    answer = [None]

    def attempt(d):
        try:
            answer[0] = step(d)
        except WebDriverException:
            return False
        return True

    try:
        WebDriverWait(driver, WAIT_SECONDS).until(attempt)
    except WebDriverException:
        return step(driver)
    return answer[0]


def field_value_once_settled(driver, name, expected):
    """The field's value, read afresh until it is the one expected or the wait ends: the reply's page
    may still be replaced while it loads, which leaves an element found before it behind."""
    seen = [None]

    def read(d):
        try:
            seen[0] = d.find_element(By.NAME, name).get_attribute("value")
        except WebDriverException:
            return False
        return seen[0] == expected

    try:
        WebDriverWait(driver, WAIT_SECONDS).until(read)
    except WebDriverException:
        pass
    return seen[0]


def check_entry_checks(driver, wait, url, check):
    driver.get(url)
    driver.find_element(By.LINK_TEXT, "Edit first").click()
    number = wait.until(ready.presence_of_element_located((By.NAME, "Q9Field-1-1")))
    name = driver.find_element(By.NAME, "Q9Field-1-2")
    # Typed over rather than cleared: clearing leaves the field, and that is a check already.
    def type_over(text):
        number.click()
        number.send_keys(Keys.CONTROL, "a")
        number.send_keys(Keys.BACKSPACE)
        if text:
            number.send_keys(text)
        name.click()

    for typed, told in (("0", "The value must not be less than 1"), ("12345", "The value must not be greater than 9999"),
                        ("", 'The field " must be filled in.')):
        type_over(typed)
        alert = wait.until(ready.alert_is_present())
        check(alert.text == told, "the alert for %r: %r" % (typed, alert.text))
        alert.accept()
    type_over("7")
    check(not ready.alert_is_present()(driver), "a value inside the limits raised an alert")


def read_once_settled(driver, read, expected):
    """What the read gives, read afresh until it is the one expected or the wait ends: a page still
    loading or being replaced leaves elements found before behind, and a loaded machine may show the
    page a while after the click that asked for it."""
    seen = [None]

    def attempt(d):
        try:
            seen[0] = read(d)
        except WebDriverException:
            return False
        return expected(seen[0])

    try:
        WebDriverWait(driver, WAIT_SECONDS).until(attempt)
    except WebDriverException:
        pass
    return seen[0]


def check_selection_page(driver, wait, url, check):
    driver.get(url)
    driver.find_element(By.LINK_TEXT, "Edit first").click()
    wait.until(ready.presence_of_element_located((By.NAME, "Q9Var.zzzdone")))

    def list_rows(d):
        return [[cell.text for cell in row.find_elements(By.TAG_NAME, "td")][1:]
                for row in d.find_elements(By.CSS_SELECTOR, "table tr") if row.find_elements(By.TAG_NAME, "td")]

    listed = [["1", "Hopper Instruments"], ["2", "Mercier & Fils"], ["3", "Atelier Nord"]]
    rows = read_once_settled(driver, list_rows, lambda r: r == listed)
    check(rows == listed, "the rows %r" % rows)
    on_settled_page(driver, lambda d: d.find_elements(By.CSS_SELECTOR, "a[href*='Q9disprec']")[2].click())
    wait.until(ready.presence_of_element_located((By.NAME, "Q9Field-1-2")))
    # The entry page may still be replaced while it loads: its field is read once it has settled,
    # and found afresh for what follows.
    shown = field_value_once_settled(driver, "Q9Field-1-2", "Atelier Nord")
    check(shown == "Atelier Nord", "the row's record %r" % shown)

    def type_name(d):
        name = d.find_element(By.NAME, "Q9Field-1-2")
        name.clear()
        name.send_keys("Atelier Sud")
        return name

    name = on_settled_page(driver, type_name)
    # The demo's input form has no buttons of its own: the post says accept as its button would.
    driver.execute_script("var f = document.forms[0], a = document.createElement('input');"
                          "a.type = 'hidden'; a.name = 'accept'; a.value = 'OK'; f.appendChild(a); f.submit();")
    wait.until(ready.staleness_of(name))
    wait.until(ready.presence_of_element_located((By.NAME, "Q9Var.zzzdone")))
    cells = read_once_settled(driver, lambda d: [cell.text for cell in d.find_elements(By.TAG_NAME, "td")],
                              lambda c: "Atelier Sud" in c)
    check("Atelier Sud" in cells, "the list after the entry %r" % cells)
    def click_done(d):
        done = d.find_element(By.NAME, "Q9Var.zzzdone")
        done.click()
        return done

    done = on_settled_page(driver, click_done)
    wait.until(ready.staleness_of(done))
    body = read_once_settled(driver, lambda d: d.find_element(By.TAG_NAME, "body").text, lambda t: t == "listed")
    check(body == "listed", "the method went on after the list %r" % body)


def main(url, mode):
    if not shutil.which(BROWSER) or not shutil.which(DRIVER):
        return 77
    profile = tempfile.mkdtemp(prefix="q9browser-")
    options = webdriver.ChromeOptions()
    options.binary_location = BROWSER
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--no-first-run", "--user-data-dir=" + profile):
        options.add_argument(argument)
    failures = []
    try:
        driver = webdriver.Chrome(service=Service(DRIVER), options=options)
    except WebDriverException as e:
        shutil.rmtree(profile, ignore_errors=True)
        print("the browser did not start: %s" % e.msg, file=sys.stderr)
        return 77
    try:
        driver.set_page_load_timeout(WAIT_SECONDS)
        wait = WebDriverWait(driver, WAIT_SECONDS)

        def check(condition, what):
            if not condition:
                failures.append(what)

        if mode == "context":
            check_context_page(driver, wait, url, check)
        elif mode == "selection":
            check_selection_page(driver, wait, url, check)
        elif mode == "checks":
            check_entry_checks(driver, wait, url, check)
        elif mode == "styled":
            check_styled_form(driver, wait, url, check)
        elif mode == "menus":
            check_entry_page(driver, wait, url, check)
        else:
            check_demo_page(driver, wait, url, check)
    except WebDriverException as e:
        failures.append("%s at %s" % (e.msg, driver.current_url))
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else ""))
