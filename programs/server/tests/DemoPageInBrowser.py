#!/usr/bin/python3
"""The demo's web page in headless Chromium, driven through chromedriver: the customer table as the
browser renders it, a link that runs a method, a form that posts a value; with "context" after the
URL, a page of a context whose link leads on inside it. Exit status 0 when every check holds, 77 when
no browser can be driven here, 1 with the reasons on the standard error."""
import shutil
import sys
import tempfile

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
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


def main(url, context):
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

        if context:
            check_context_page(driver, wait, url, check)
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
    sys.exit(main(sys.argv[1], len(sys.argv) > 2 and sys.argv[2] == "context"))
